#include "views/header/SearchFilterBar.h"

#include <QHBoxLayout>

#include <algorithm>

#include "palette/SearchSession.h"
#include "views/header/AppCompletionHint.h"
#include "views/header/FilterPill.h"
#include "views/kit/FadeTransition.h"

namespace stashwell {

namespace {
// A pill grows into place from a little smaller, and shrinks as it leaves.
constexpr FadeFrom pillEdge{0.85, 0};
}  // namespace

SearchFilterBar::SearchFilterBar(const SearchSession& search, AppIcons& icons, QWidget* parent)
    : QWidget(parent),
      search_(search),
      icons_(icons),
      completion_(new AppCompletionHint(icons, this)),
      fadeMilliseconds_(defaultFadeMilliseconds) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(completion_, 0, Qt::AlignVCenter);
    completion_->hide();
    // At its natural size: it neither stretches nor cuts a pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(&search_, &SearchSession::searchPillsChanged, this, &SearchFilterBar::refresh);
    connect(&search_, &SearchSession::appCompletionChanged, this, &SearchFilterBar::refresh);
    const int fade = fadeMilliseconds_;
    fadeMilliseconds_ = 0;
    refresh();
    fadeMilliseconds_ = fade;
}

QList<FilterPill*> SearchFilterBar::pills() const { return pills_; }

AppCompletionHint* SearchFilterBar::completionHint() const {
    return completion_->isHidden() ? nullptr : completion_;
}

void SearchFilterBar::refresh() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // A pill keeps its widget while its filter stays, so only new ones enter.
    QList<FilterPill*> next;
    for (const SearchFilterPill& pill : search_.searchPills()) {
        FilterPill* widget = nullptr;
        for (FilterPill* existing : pills_)
            if (existing->pill().id() == pill.id()) widget = existing;
        if (widget) {
            pills_.removeOne(widget);
            widget->setPill(pill);
        } else {
            widget = new FilterPill(pill, icons_, this);
            connect(widget, &FilterPill::removeRequested, this, &SearchFilterBar::pillRemoveRequested);
            fadeIn(*widget, fadeMilliseconds_, pillEdge);
        }
        next.append(widget);
    }
    // Pills that go keep their place while they leave.
    QList<std::pair<int, FilterPill*>> leaving;
    for (FilterPill* gone : pills_) leaving.append({row->indexOf(gone), gone});
    pills_ = next;
    for (int i = 0; i < pills_.size(); ++i) {
        row->removeWidget(pills_[i]);
        row->insertWidget(i, pills_[i], 0, Qt::AlignVCenter);
    }
    std::sort(leaving.begin(), leaving.end());
    for (const auto& [index, gone] : leaving) {
        row->removeWidget(gone);
        row->insertWidget(std::clamp(index, 0, int(pills_.size())), gone, 0, Qt::AlignVCenter);
        // Removing the pill may run from its own button's click: it is
        // deleted on a later turn.
        gone->setEnabled(false);
        fadeOut(
            *gone, fadeMilliseconds_,
            [this, gone] {
                layout()->removeWidget(gone);
                gone->deleteLater();
                updateGeometry();
            },
            pillEdge);
    }

    if (const std::optional<AppCompletion>& completion = search_.appCompletion()) {
        completion_->setCompletion(*completion);
        completion_->show();
    } else {
        completion_->hide();
    }
    updateGeometry();
}

}  // namespace stashwell
