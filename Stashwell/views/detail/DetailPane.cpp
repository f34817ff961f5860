#include "views/detail/DetailPane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "palette/PaletteShortcuts.h"
#include "palette/SearchSession.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/detail/ItemDetail.h"
#include "views/detail/ItemDetailHost.h"
#include "views/detail/SavedItemDetail.h"
#include "views/kit/KeyHint.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

QLabel* centredLabel(const QFont& font, const QColor& color, QWidget* parent) {
    QLabel* label = textLabel(parent, QString(), font, color);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

QString DetailPane::itemCountText(std::int64_t count) {
    if (count == 1) return QStringLiteral("1 item");
    return QString::number(count) + QStringLiteral(" items");
}

DetailPane::DetailPane(SearchSession& search, SavedItemCard& savedCard, const SensitiveBlur& blur,
                       std::unique_ptr<ItemDetailHost> host, const PaletteViewServices& services,
                       QWidget* parent)
    : QWidget(parent),
      search_(search),
      savedCard_(savedCard),
      blur_(blur),
      host_(std::move(host)),
      services_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&search_, &SearchSession::detailIDChanged, this, &DetailPane::refresh);
    connect(&search_, &SearchSession::rowsChanged, this, &DetailPane::refresh);
    // Announced before the query's reload, whose rows and detail row follow.
    connect(&search_, &SearchSession::queryChanged, this, &DetailPane::followQuery);
    refresh();
}

DetailPane::~DetailPane() {
    // The item view saves its edit as it goes; the reload that follows must
    // not reach a pane half torn down.
    disconnect(&search_, nullptr, this, nullptr);
    // Every item view, the one shown and those left to go later, goes
    // before the host it saves through.
    for (ItemDetail* detail : findChildren<ItemDetail*>(Qt::FindDirectChildrenOnly)) delete detail;
}

// The list's new rows are laid out and drawn by the event loop after the
// key; work queued on the clock now runs after that drawing. A hidden pane
// follows at once, as there is nothing to draw first.
void DetailPane::followQuery() {
    if (!isVisible()) return;
    afterList_ = services_.clock.after(0, [this] {
        auto running = std::move(afterList_);
        refresh();
    });
}

// A change that arrives while the pane rebuilds (an edit saved as the old
// item view leaves reloads the rows) is shown once the rebuild is done.
void DetailPane::refresh() {
    if (afterList_) return;  // follows once the typed query's list is drawn
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refreshAgain_ = false;
        rebuild();
    } while (refreshAgain_);
    refreshing_ = false;
}

void DetailPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || Theme::of(*this).isDark() == dark_) return;
    // The item views draw their buttons' symbols as they are built: in
    // another appearance the view shown is built again (a pending edit is
    // saved as it goes).
    clear();
    refresh();
}

void DetailPane::clear() {
    QWidget* old = content_;
    content_ = nullptr;
    itemDetail_ = nullptr;
    folderName_ = folderCount_ = folderHint_ = nullptr;
    shown_ = Shown::nothing;
    shownID_.reset();
    if (!old) return;
    layout()->removeWidget(old);
    // Hiding saves a pending edit at once; the view itself goes when the
    // event that brought the change is done with it.
    old->hide();
    old->deleteLater();
}

void DetailPane::rebuild() {
    dark_ = Theme::of(*this).isDark();
    const std::optional<PaletteRow> row = search_.detailRow();
    const std::optional<QString> id = row ? std::optional(row->id()) : std::nullopt;
    if (id != shownID_) clear();
    if (!row) return;

    if (const auto* item = row->item()) {
        if (itemDetail_) {
            itemDetail_->setItem(*item, search_.itemInfo(*item));
            return;
        }
        itemDetail_ =
            new ItemDetail(*host_, search_, blur_, services_, *item, search_.itemInfo(*item), true, this);
        content_ = itemDetail_;
        shown_ = Shown::item;
    } else if (const auto* summary = row->folder()) {
        if (!content_) {
            content_ = folderSummary();
            shown_ = Shown::folder;
        }
        folderName_->setText(QString::fromStdString(summary->folder.name));
        folderCount_->setText(itemCountText(summary->itemCount));
    } else if (!content_) {
        // The saved-item detail follows the detail row by itself.
        content_ = new SavedItemDetail(search_, savedCard_, services_.clock, this);
        shown_ = Shown::saved;
    }
    if (!shownID_) {
        shownID_ = id;
        layout()->addWidget(content_);
        content_->show();
    }
}

QWidget* DetailPane::folderSummary() {
    const Theme& theme = Theme::of(*this);
    auto* summary = new QWidget(this);
    auto* column = new QVBoxLayout(summary);
    column->setSpacing(8);
    column->addStretch(1);
    auto* symbol = new QLabel(summary);
    symbol->setPixmap(symbols::icon(QStringLiteral("folder.fill"), theme.blue()).pixmap(48, 48));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    folderName_ = centredLabel(Theme::font(15, QFont::DemiBold), theme.primary(), summary);
    column->addWidget(folderName_);
    folderCount_ = centredLabel(Theme::font(12), theme.secondary(), summary);
    column->addWidget(folderCount_);
    folderHint_ = centredLabel(Theme::captionFont(), theme.tertiary(), summary);
    folderHint_->setText(QStringLiteral("Press ") + keyText(PaletteShortcut::activate) +
                         QStringLiteral(" to open · ") + keyText(PaletteShortcut::actions) +
                         QStringLiteral(" to rename or delete"));
    folderHint_->setContentsMargins(0, 4, 0, 0);
    column->addWidget(folderHint_);
    column->addStretch(1);
    return summary;
}

QString DetailPane::folderName() const { return folderName_ ? folderName_->text() : QString(); }
QString DetailPane::folderCount() const { return folderCount_ ? folderCount_->text() : QString(); }
QString DetailPane::folderHint() const { return folderHint_ ? folderHint_->text() : QString(); }

}  // namespace stashwell
