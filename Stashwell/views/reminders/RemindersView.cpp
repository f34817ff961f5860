/*
 * Listens to the reminders service, the tab and the search, and re-reads them whenever one reports
 * a change. A stack holds two pages, the connecting prompt and the content, and showAccess picks
 * between them. Items flow through rebuildRows into the rows, and it ends in refreshSelection,
 * which has the rows compare themselves with the tab. What the person does goes back to the
 * service or the tab, and the view changes when their signals return. Both pages must exist before
 * the first refresh, since the refresh methods use their widgets unchecked.
 */
#include "views/reminders/RemindersView.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "palette/RemindersTab.h"
#include "palette/SearchSession.h"
#include "platform/Symbols.h"
#include "services/RemindersService.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/CentredText.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/ReadableColor.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/reminders/ReminderRow.h"
#include "views/reminders/RemindersEntryRow.h"

namespace stashwell {

using Access = RemindersService::Access;

RemindersView::RemindersView(RemindersTab& tab, RemindersService& reminders, const SearchSession& search,
                             const Clock& clock, QWidget* parent)
    : QWidget(parent), tab_(tab), reminders_(reminders), search_(search), clock_(clock) {
    setObjectName(QStringLiteral("remindersView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The first page added becomes the current one, so the view starts on the prompt until
    // showAccess decides.
    stack_->addWidget(prompt_ = makePrompt());
    stack_->addWidget(content_ = makeContent());

    connect(&reminders_, &RemindersService::accessChanged, this, &RemindersView::showAccess);
    connect(&reminders_, &RemindersService::itemsChanged, this, &RemindersView::rebuildRows);
    connect(&reminders_, &RemindersService::itemsChanged, this, &RemindersView::refreshHeader);
    connect(&reminders_, &RemindersService::listsChanged, this, &RemindersView::refreshHeader);
    // A new list can bring another colour as well as other reminders, so both the header and the
    // rows are made again.
    connect(&reminders_, &RemindersService::currentListChanged, this, [this] {
        refreshHeader();
        rebuildRows();
    });
    connect(&reminders_, &RemindersService::lastErrorChanged, this, &RemindersView::refreshError);
    connect(&reminders_, &RemindersService::noticesChanged, this, &RemindersView::refreshNotices);
    connect(&tab_, &RemindersTab::selectedIDChanged, this, &RemindersView::refreshSelection);
    connect(&tab_, &RemindersTab::editingIDChanged, this, &RemindersView::refreshSelection);
    connect(&tab_, &RemindersTab::editTextChanged, this, &RemindersView::refreshSelection);
    // A new query changes the entry row's text but not the reminders, so rebuildRows takes its
    // cheap path and keeps the rows.
    connect(&search_, &SearchSession::queryChanged, this, &RemindersView::rebuildRows);

    // Signals tell of later changes only; these calls bring in what the service and the search
    // already hold.
    showAccess();
    rebuildRows();
    refreshHeader();
    refreshError();
    refreshNotices();
}

// The theme's orange serves both when no list is current and when the list has no valid colour.
// Either colour then goes through readableOn against the panel.
QColor RemindersView::tint() const {
    const auto& list = reminders_.currentList();
    const Theme& theme = Theme::of(*this);
    // The list's own colour, as dark or as light as its words need.
    const bool own = list && list->color.isValid();
    return readableOn(own ? list->color : theme.orange(), theme.solidPanel());
}

void RemindersView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The tint is made for the appearance's panel: made again for another.
    if (event->type() == QEvent::PaletteChange && content_) {
        refreshHeader();
        rebuildRows();
    }
}

// Builds the page without its words: showAccess fills in title, message and button. The stretches
// above and below keep the column in the middle of the height.
QWidget* RemindersView::makePrompt() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(12);
    column->addStretch(1);
    auto* tile = new SymbolTile(QStringLiteral("checklist"), Theme::light().orange(), 58, false, page);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    promptTitle_ = plainLabel(page, Theme::font(18, QFont::DemiBold), QStringLiteral("remindersPromptTitle"));
    column->addWidget(promptTitle_, 0, Qt::AlignHCenter);
    // A row of its own at the column's width: it wraps with the height it needs.
    promptMessage_ = centredText(Theme::font(13), 420, page);
    promptMessage_->setObjectName(QStringLiteral("remindersPromptMessage"));
    setTextColor(*promptMessage_, Theme::of(*this).secondary());
    addCentredRow(*column, promptMessage_);
    column->addSpacing(4);
    promptButton_ = new QPushButton(page);
    promptButton_->setObjectName(QStringLiteral("remindersPromptButton"));
    applyProminentButtonStyle(*promptButton_, ControlSize::large);
    column->addWidget(promptButton_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // One button does two jobs. Access is read at the click, by the same test that showAccess uses
    // to word the button, so the action fits its label.
    connect(promptButton_, &QPushButton::clicked, this, [this] {
        if (reminders_.access() == Access::notDetermined)
            reminders_.requestAccess();
        else
            reminders_.openPrivacySettings();
    });
    return page;
}

QWidget* RemindersView::makeContent() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 4, 22, 10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    count_ = plainLabel(page, Theme::font(30, QFont::Bold), QStringLiteral("remindersCount"));
    titles->addWidget(count_);
    listTitle_ = plainLabel(page, Theme::font(17, QFont::DemiBold), QStringLiteral("remindersListTitle"));
    titles->addWidget(listTitle_);
    // The menu button and the plain title share one place in the column; refreshHeader shows one
    // and hides the other.
    listMenu_ = new QToolButton(page);
    listMenu_->setObjectName(QStringLiteral("remindersListMenu"));
    listMenu_->setFont(Theme::font(17, QFont::DemiBold));
    listMenu_->setPopupMode(QToolButton::InstantPopup);
    listMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    listMenu_->setAutoRaise(true);
    listMenu_->setToolTip(QStringLiteral("Choose a reminders list"));
    listMenu_->setAccessibleName(QStringLiteral("Choose a reminders list"));
    // Starts empty and belongs to the button; refreshHeader fills it again each time the lists
    // change.
    listMenu_->setMenu(new QMenu(listMenu_));
    // The title's own chevron is the only one, and the title stands where
    // the plain one does: no arrow, no bevel's room.
    listMenu_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"
                       "QToolButton:hover, QToolButton:pressed { background: rgba(128, 128, 128, 0.15); "
                       "border-radius: 5px; }"
                       "QToolButton::menu-indicator { image: none; width: 0; }"));
    titles->addWidget(listMenu_, 0, Qt::AlignLeft);
    header->addLayout(titles);
    header->addStretch(1);
    auto* open = new QPushButton(QStringLiteral("Open Reminders"), page);
    open->setObjectName(QStringLiteral("openReminders"));
    applyAdaptiveButtonStyle(*open);
    open->setFont(Theme::font(11));
    open->setToolTip(QStringLiteral("Open the reminders folder"));
    open->setAccessibleName(QStringLiteral("Open Reminders"));
    connect(open, &QPushButton::clicked, &reminders_, &RemindersService::openApplication);
    header->addWidget(open, 0, Qt::AlignBottom);
    column->addLayout(header);

    auto* ruleRow = new QHBoxLayout;
    ruleRow->setContentsMargins(22, 0, 22, 0);
    ruleRow->addWidget(new HairlineRule(page));
    column->addLayout(ruleRow);

    scroll_ = new QScrollArea(page);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBars::apply(*scroll_);
    // Made without a parent because setWidget below hands it to the scroll area.
    auto* host = new QWidget;
    rowsLayout_ = new QVBoxLayout(host);
    rowsLayout_->setContentsMargins(12, 8, 12, 8);
    rowsLayout_->setSpacing(2);
    entry_ = new RemindersEntryRow(host);
    // Reminder rows are later inserted in front of the entry: with three of them they hold places
    // 0 to 2, the entry 3 and the stretch 4. The stretch takes the spare height, so a short list
    // stays at the top.
    rowsLayout_->addWidget(entry_);
    rowsLayout_->addStretch(1);
    scroll_->setWidget(host);
    // setWidget turns the fill on again: the rows stand on the panel.
    host->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    connect(entry_, &QAbstractButton::clicked, &tab_, &RemindersTab::activateEntry);
    column->addWidget(scroll_, 1);

    error_ = plainLabel(page, Theme::font(11.5), QStringLiteral("remindersError"));
    error_->setContentsMargins(22, 0, 22, 8);
    error_->setWordWrap(true);
    column->addWidget(error_);
    // What the folder holds that the list cannot show: said, never hidden.
    notice_ = plainLabel(page, Theme::font(11.5), QStringLiteral("remindersNotice"));
    notice_->setContentsMargins(22, 0, 22, 8);
    notice_->setWordWrap(true);
    column->addWidget(notice_);
    return page;
}

void RemindersView::showAccess() {
    const Access access = reminders_.access();
    if (access == Access::granted) {
        // Must be read before the page is switched. It is true only when access arrives while the
        // person is looking at the prompt; during construction the view is not visible, so opening
        // with access already granted does not ask for the focus here.
        const bool connecting = stack_->currentWidget() == prompt_ && isVisible();
        stack_->setCurrentWidget(content_);
        tab_.ensureSelection();
        if (connecting) emit entryFocusRequested();
        return;
    }
    // Any state other than granted and notDetermined gets the "access is off" words and the button
    // that opens the folder settings.
    const bool undecided = access == Access::notDetermined;
    promptTitle_->setText(undecided ? QStringLiteral("Keep your reminders here")
                                    : QStringLiteral("Reminders access is off"));
    promptMessage_->setText(
        undecided
            ? QStringLiteral(
                  "Connecting sets up a reminders folder. Add reminders by typing, and tick them off. "
                  "Each one is kept there as a task file that task apps and calendar sync tools on "
                  "this computer can share.")
            : QStringLiteral("Stashwell can't read its reminders folder. Check that the folder is there and "
                             "that you may open it, then come back."));
    promptButton_->setText(undecided ? QStringLiteral("Connect Reminders") : QStringLiteral("Show Folder"));
    promptButton_->setAccessibleName(promptButton_->text());
    stack_->setCurrentWidget(prompt_);
}

// Refreshes the count, the title and the list menu together, since all depend on the service's
// lists and the two texts share the tint. The number is the service's own count of open reminders,
// not the number of rows, as a row may show a done one.
void RemindersView::refreshHeader() {
    const QColor color = tint();
    count_->setText(QString::number(reminders_.openItems()));
    setTextColor(*count_, color);
    const auto& current = reminders_.currentList();
    const QString title = current ? current->title : QStringLiteral("Reminders");
    // With one list or none there is nothing to choose, so the plain title stands there; from two
    // lists on the menu button does.
    const bool choosing = reminders_.lists().size() >= 2;
    listTitle_->setVisible(!choosing);
    listMenu_->setVisible(choosing);
    listTitle_->setText(title);
    setTextColor(*listTitle_, color);
    listMenu_->setText(title + QStringLiteral(" ⌄"));
    setTextColor(*listMenu_, color);
    QMenu* menu = listMenu_->menu();
    menu->clear();
    for (const auto& list : reminders_.lists()) {
        const QString id = list.id;
        // The id is captured as a copy, because the service may have replaced its lists by the
        // time the action is chosen.
        menu->addAction(list.title, this, [this, id] { reminders_.chooseList(id); });
    }
}

void RemindersView::rebuildRows() {
    const QColor color = tint();
    const QList<RemindersService::Item>& items = reminders_.items();
    // Rows are kept while the list shows the same reminders in the same
    // order: a redraw then keeps the rename field and its focus.
    bool same = rows_.size() == std::size_t(items.size());
    for (std::size_t i = 0; same && i < rows_.size(); ++i)
        same = rows_[i]->item().id == items[qsizetype(i)].id;
    if (same) {
        for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setItem(items[qsizetype(i)], color);
    } else {
        // A tick on a row can lead here while that row is still handling the click, so the old
        // rows are deleted later, from the event loop. Emptying rows_ at once keeps the calls
        // below away from them.
        for (ReminderRow* row : rows_) row->deleteLater();
        rows_.clear();
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto* row = new ReminderRow(items[i], color, tab_, clock_, entry_->parentWidget());
            // Old rows stay in the layout until they are deleted. With two old and three new ones,
            // the new take places 0 to 2, the old move to 3 and 4, and the entry stays behind
            // them.
            rowsLayout_->insertWidget(int(i), row);
            rows_.push_back(row);
        }
    }
    // The service turns the query into the title it would add, so the entry row shows that title
    // and not the raw text.
    entry_->setState(RemindersService::entryTitle(search_.query()), color);
    // Rows have already refreshed themselves in setItem; this pass is needed to bring the selected
    // one into view.
    refreshSelection();
}

void RemindersView::refreshSelection() {
    for (ReminderRow* row : rows_) {
        row->refresh();
        // With margins of 0 the area scrolls just far enough, and not at all when the row is fully
        // in view. Nothing is scrolled while the area is hidden, as behind the prompt.
        if (row->isSelected() && scroll_->isVisible()) scroll_->ensureWidgetVisible(row, 0, 0);
    }
}

void RemindersView::refreshError() {
    const auto& error = reminders_.lastError();
    // Hidden instead of left blank, because an empty label would still take up its bottom margin
    // of 8.
    error_->setVisible(error.has_value());
    error_->setText(error ? QStringLiteral("⚠ ") + *error : QString());
    setTextColor(*error_, Theme::of(*this).orangeText());
}

void RemindersView::refreshNotices() {
    const QStringList& notices = reminders_.notices();
    notice_->setVisible(!notices.isEmpty());
    // Each notice gets a line of its own: two notices make two lines in the one label.
    notice_->setText(notices.join(QLatin1Char('\n')));
    notice_->setAccessibleName(notice_->text());
    setTextColor(*notice_, Theme::of(*this).secondary());
}

// The selection may have been lost while the view was hidden, so it is ensured at each showing.
// Without access the prompt is up and there is no row to select.
void RemindersView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (reminders_.access() == Access::granted) tab_.ensureSelection();
}

QString RemindersView::countShown() const { return count_->text(); }
// isVisibleTo asks whether the widget would show if the view did, so the answer does not need the
// view on screen. With the menu button up the text carries its chevron, as in "Home ⌄". On the
// prompt the whole content page counts as hidden, and the plain title is returned.
QString RemindersView::listTitleShown() const {
    return listMenu_->isVisibleTo(this) ? listMenu_->text() : listTitle_->text();
}
// Empty also while the prompt is up, even if the label holds an error, because the label's page is
// then hidden.
QString RemindersView::errorShown() const { return error_->isVisibleTo(this) ? error_->text() : QString(); }
QString RemindersView::noticeShown() const {
    return notice_->isVisibleTo(this) ? notice_->text() : QString();
}
bool RemindersView::showsPrompt() const { return stack_->currentWidget() == prompt_; }

}  // namespace stashwell
