#include "views/header/ScopeChips.h"

#include <QHBoxLayout>

#include "palette/PaletteScopeDescription.h"
#include "palette/SearchSession.h"
#include "views/header/CalendarTabButton.h"
#include "views/kit/SegmentedPicker.h"

namespace stashwell {

namespace {

QStringList pickerTitles() {
    QStringList titles;
    for (const PaletteScope scope : ScopeChips::pickerScopes()) titles.append(ScopeChips::title(scope));
    return titles;
}

}  // namespace

const QList<PaletteScope>& ScopeChips::pickerScopes() {
    static const QList<PaletteScope> scopes = [] {
        QList<PaletteScope> list;
        for (const PaletteScope scope : allPaletteScopes)
            if (describe(scope).hasChip) list.append(scope);
        return list;
    }();
    return scopes;
}

QString ScopeChips::title(PaletteScope scope) { return describe(scope).title; }

ScopeChips::ScopeChips(SearchSession& search, QWidget* parent)
    : QWidget(parent),
      search_(search),
      picker_(new SegmentedPicker(pickerTitles(), this)),
      calendar_(new CalendarTabButton(search, this)) {
    picker_->setAccessibleName(QStringLiteral("Show"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    row->addWidget(calendar_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(picker_, &SegmentedPicker::segmentChosen, this,
            [this](int index) { search_.setScope(pickerScopes().value(index, PaletteScope::all)); });
    connect(&search_, &SearchSession::scopeChanged, this, &ScopeChips::follow);
    follow();
}

void ScopeChips::follow() {
    const qsizetype index = pickerScopes().indexOf(search_.scope());
    // The calendar has no segment: while it shows, none is selected.
    picker_->setSelectedIndex(index < 0 ? std::nullopt : std::optional<int>(int(index)));
}

}  // namespace stashwell
