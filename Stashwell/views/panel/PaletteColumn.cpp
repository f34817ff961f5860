/*
 * Builds the palette's column once, top to bottom, and then keeps two things in step with the
 * model: whether the notice slot shows and which page of the content stack is current. notice()
 * and content() work these out from the model alone, and refresh() applies them after each signal
 * the constructor connects for it, so the stack's index is the only record of the page. The static
 * makers create one piece each and wire its requests to the model, mostly through a connect
 * function that can also be used without a column. The model and the preferences are held by
 * reference and must outlive the column.
 */
#include "views/panel/PaletteColumn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteScopeDescription.h"
#include "views/calendar/CalendarView.h"
#include "views/calendar/TimeConverterView.h"
#include "views/detail/DetailPane.h"
#include "views/footer/FooterBar.h"
#include "views/header/PaletteHeader.h"
#include "views/header/ScopeChips.h"
#include "views/header/SearchFilterBar.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"
#include "views/list/EmptyStateView.h"
#include "views/list/ResultList.h"
#include "views/panel/NoticeBanners.h"
#include "views/panel/PaletteItemDetailHost.h"
#include "views/panel/PaletteView.h"
#include "views/recap/RecapBanner.h"
#include "views/reminders/RemindersView.h"

namespace stashwell {

namespace {

// A piece inside a drag handle that holds it: clicks its blank parts let
// through reach the handle and move the panel.
QWidget* overDragHandle(PaletteModel& model, QWidget* piece, QWidget* parent) {
    // The caller must place the returned handle in its layout, not the piece: the piece now
    // belongs to the handle, and the handle to `parent`. Without margins the handle is no larger
    // than the piece needs, so wrapping does not shift the design.
    auto* handle = new WindowDragHandle(parent);
    PaletteView::connectDragHandle(*handle, model);
    auto* layout = new QVBoxLayout(handle);
    layout->setContentsMargins(0, 0, 0, 0);
    piece->setParent(handle);
    layout->addWidget(piece);
    return handle;
}

}  // namespace

// The order of precedence among the banners stays in NoticeBanners; the column only tests the
// result for none.
PaletteColumn::Notice PaletteColumn::notice(const PaletteModel& model) {
    return NoticeBanners::noticeFor(model.status(), model.recapState());
}

PaletteColumn::Content PaletteColumn::content(const PaletteModel& model) {
    // A time conversion wins over the scope. With one present in the reminders scope the result is
    // timeConverter, and once it is gone the same scope gives reminders again.
    if (model.search().timeConversion()) return Content::timeConverter;
    switch (describe(model.search().scope()).surface) {
        case ScopeSurface::list:
            return Content::list;
        case ScopeSurface::reminders:
            return Content::reminders;
        case ScopeSurface::calendar:
            return Content::calendar;
    }
    // The switch has no default, so that compilers can warn when ScopeSurface gains a value; this
    // return covers a value outside the enumeration.
    return Content::list;
}

PaletteColumn::PaletteColumn(PaletteModel& model, const PaletteViewServices& services, QWidget* parent)
    : QWidget(parent), model_(model), preferences_(services.preferences) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // With no spacing, a hidden notice slot leaves no gap. The distances between the pieces come
    // from their own margins, such as the 10 pixels below the chips.
    column->setSpacing(0);

    header_ = new PaletteHeader(model.search(), services.appIcons, this);
    connectHeader(*header_, model);
    column->addWidget(header_);

    auto* chips = new QWidget(this);
    auto* chipsRow = new QVBoxLayout(chips);
    chipsRow->setContentsMargins(14, 0, 14, 10);
    chipsRow->addWidget(makeChips(model, chips));
    column->addWidget(chips);

    noticeSlot_ = new QWidget(this);
    noticeSlot_->setObjectName(QStringLiteral("noticeSlot"));
    auto* noticeRow = new QVBoxLayout(noticeSlot_);
    // The banners pad themselves, only while one shows.
    noticeRow->setContentsMargins(0, 0, 0, 0);
    noticeRow->addWidget(makeBanners(model, services.preferences, noticeSlot_));
    column->addWidget(noticeSlot_);

    // The pages must be added in the order of the Content enumeration, because refresh() and
    // shownContent() cast between the two: list is 0, timeConverter 1, reminders 2 and calendar 3.
    // A new page needs its enumerator at the same position.
    content_ = new QStackedWidget(this);
    auto* list = new QWidget(content_);
    auto* listRow = new QHBoxLayout(list);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    QWidget* resultList = makeResultList(model, services, list);
    // The list keeps its 330 pixels and the detail pane, with the only stretch in the row, takes
    // the rest: a column 900 wide would leave it 570.
    resultList->setFixedWidth(resultListWidth);
    listRow->addWidget(resultList);
    listRow->addWidget(makeDetailPane(model, services, list), 1);
    content_->addWidget(list);
    content_->addWidget(makeTimeConverter(model, services, content_));
    content_->addWidget(makeReminders(model, services, content_));
    content_->addWidget(makeCalendar(model, services, content_));
    // The content alone stretches, so a notice that appears takes its height from here and the
    // footer stays in place.
    column->addWidget(content_, 1);

    auto* ruleRow = new QHBoxLayout;
    ruleRow->setContentsMargins(24, 0, 24, 0);
    ruleRow->addWidget(new HairlineRule(this));
    column->addLayout(ruleRow);

    column->addWidget(overDragHandle(model, makeFooter(model, services, this), this));

    // The notice slot follows the banners' values, the content the scope
    // and the time conversion.
    for (auto signal : {&SearchSession::scopeChanged, &SearchSession::timeConversionChanged})
        connect(&model_.search(), signal, this, &PaletteColumn::refresh);
    for (auto signal :
         {&PaletteStatus::accessibilityTrustedChanged, &PaletteStatus::screenshotThumbnailOnChanged})
        connect(&model_.status(), signal, this, &PaletteColumn::refresh);
    connect(&model_.recapState(), &RecapState::bannerVisibleChanged, this, &PaletteColumn::refresh);
    // Every settings change runs refresh(), which is cheap when nothing differs: setting the same
    // visibility again does nothing, and an unchanged page returns early.
    connect(&preferences_, &Preferences::changed, this, &PaletteColumn::refresh);
    // The signals tell of changes only, so the first state of the slot and the stack is set here,
    // after all the pages exist.
    refresh();
}

PaletteColumn::Content PaletteColumn::shownContent() const { return Content(content_->currentIndex()); }

void PaletteColumn::refresh() {
    // This comes before the early return below, since a notice can come or go while the page stays
    // the same.
    noticeSlot_->setVisible(notice(model_) != Notice::none);
    const int shown = int(content(model_));
    // Leaving an unchanged page alone also leaves the focus alone, for example in an item's editor
    // while a notice appears.
    if (shown == content_->currentIndex()) return;
    // The stack would hand the focus to the first control of the new page
    // (a button), where typed keys are lost: they go to the search field.
    QWidget* focused = QApplication::focusWidget();
    // Asked before the switch, because hiding the old page moves the focus and the answer would be
    // lost. Focus outside the stack, in the header for instance, is not touched.
    const bool focusInContent = focused && content_->isAncestorOf(focused);
    content_->setCurrentIndex(shown);
    if (focusInContent) header_->searchField()->setFocus(Qt::OtherFocusReason);
}

QWidget* PaletteColumn::makeChips(PaletteModel& model, QWidget* parent) {
    // The chips lie over a drag handle of their own.
    auto* chips = new ScopeChips(model.search(), parent);
    chips->setObjectName(QStringLiteral("scopeChips"));
    return overDragHandle(model, chips, parent);
}

QWidget* PaletteColumn::makeBanners(PaletteModel& model, Preferences& preferences, QWidget* parent) {
    auto* banners = new NoticeBanners(model.status(), model.recapState(), preferences, parent);
    banners->setObjectName(QStringLiteral("noticeBanners"));
    connectBanners(*banners, model);
    // The recap banner gets the recap state itself, which is why connectBanners covers only the
    // other two.
    banners->setRecapBanner(new RecapBanner(model.recapState()));
    return banners;
}

ResultList* PaletteColumn::makeResultList(PaletteModel& model, const PaletteViewServices& services,
                                          QWidget* parent) {
    // Built first because the list takes it in its constructor. Its requests are wired here, while
    // the model is at hand, as the list is given the model's parts and not the model.
    auto* emptyState = new EmptyStateView(model.search(), services.preferences);
    connectEmptyState(*emptyState, model);
    auto* list = new ResultList(model.search(), model.sensitiveBlur(), emptyState, services, parent);
    connect(list, &ResultList::pasteRequested, &model, &PaletteModel::pasteSelected);
    return list;
}

DetailPane* PaletteColumn::makeDetailPane(PaletteModel& model, const PaletteViewServices& services,
                                          QWidget* parent) {
    // The pane is given a host of its own. The large preview in PaletteView gets another over the
    // same model, so anything the two must share has to live in the model.
    auto* detail = new DetailPane(model.search(), model.savedItems().card(), model.sensitiveBlur(),
                                  std::make_unique<PaletteItemDetailHost>(model), services, parent);
    detail->setObjectName(QStringLiteral("detailPane"));
    return detail;
}

TimeConverterView::Sources PaletteColumn::timeConverterSources(PaletteModel& model,
                                                               const PaletteViewServices& services) {
    // The sources are filled by position, so this order must follow the members of
    // TimeConverterView::Sources.
    return {model.search(), model.calendarTab(), services.calendar, services.clock, services.preferences};
}

void PaletteColumn::connectTimeConverter(TimeConverterView& converter, PaletteModel& model) {
    connect(&converter, &TimeConverterView::copyRequested, &model, [&model](const QString& text) {
        // The first flag is the one PaletteItemDetailHost::copyText fills from recordInHistory;
        // here it is false, as for the calendar's copies.
        model.send(command::CopyText{text, false, false});
    });
    connect(&converter, &TimeConverterView::zonesEditRequested, &model,
            [&model] { model.openSettings(SettingsSection::general); });
}

QWidget* PaletteColumn::makeTimeConverter(PaletteModel& model, const PaletteViewServices& services,
                                          QWidget* parent) {
    auto* converter = new TimeConverterView(timeConverterSources(model, services), parent);
    connectTimeConverter(*converter, model);
    return converter;
}

QWidget* PaletteColumn::makeReminders(PaletteModel& model, const PaletteViewServices& services,
                                      QWidget* parent) {
    auto* reminders =
        new RemindersView(model.remindersTab(), services.reminders, model.search(), services.clock, parent);
    // The reminders view has no access to the header, so the request goes to the model, whose
    // searchFocusTokenChanged PaletteView answers by focusing the search field.
    connect(reminders, &RemindersView::entryFocusRequested, &model, &PaletteModel::bumpSearchFocus);
    return reminders;
}

QWidget* PaletteColumn::makeCalendar(PaletteModel& model, const PaletteViewServices& services,
                                     QWidget* parent) {
    // QLocale() is the application's default locale as it stands when the view is built.
    auto* calendar =
        new CalendarView(model.calendarTab(), services.calendar, services.clock, QLocale(), parent);
    connect(calendar, &CalendarView::copyRequested, &model, [&model](const QString& text) {
        model.send(command::CopyText{text, false, false});
    });
    return calendar;
}

QWidget* PaletteColumn::makeFooter(PaletteModel& model, const PaletteViewServices& services,
                                   QWidget* parent) {
    auto* footer = new FooterBar(footerSources(model, services), services.timeSaved, parent);
    footer->setObjectName(QStringLiteral("footerBar"));
    footer->setFixedHeight(footerHeight);
    connectFooter(*footer, model);
    return footer;
}

void PaletteColumn::connectHeader(PaletteHeader& header, PaletteModel& model) {
    connect(&header, &PaletteHeader::closeFolderRequested, &model.search(),
            [&model] { model.search().showFolder(std::nullopt); });
    connect(&header, &PaletteHeader::newSavedItemRequested, &model,
            [&model] { model.savedItems().startNew(); });
    // A lambda is needed because openSettings is also called with a section: a direct connection
    // would not fill in a default argument or pick an overload.
    connect(&header, &PaletteHeader::settingsRequested, &model, [&model] { model.openSettings(); });
    connect(&header.filterBar(), &SearchFilterBar::pillRemoveRequested, &model, &PaletteModel::removePill);
    // The header brings its own drag handle, so it is connected here and not wrapped by
    // overDragHandle as the chips and the footer are.
    PaletteView::connectDragHandle(header.dragHandle(), model);
}

void PaletteColumn::connectBanners(NoticeBanners& banners, PaletteModel& model) {
    // Sending the command does not hide the slot. That happens when the status reports a change
    // and refresh() then finds no notice that applies.
    connect(&banners, &NoticeBanners::accessibilityRequested, &model,
            [&model] { model.send(command::RequestAccessibility{}); });
    connect(&banners, &NoticeBanners::screenshotSetUpRequested, &model,
            [&model] { model.send(command::SetUpScreenshots{}); });
}

void PaletteColumn::connectEmptyState(EmptyStateView& emptyState, PaletteModel& model) {
    connect(&emptyState, &EmptyStateView::importRequested, &model,
            [&model] { model.send(command::EnableScreenshotImport{}); });
    connect(&emptyState, &EmptyStateView::addItemRequested, &model,
            [&model] { model.savedItems().startNew(); });
    // The hint promises the opening keys only where the display hears them.
    emptyState.setKeysHeard(model.status().accessibilityTrusted());
    // The empty state is the context object as well as a captured reference, so the connection
    // ends before the reference could dangle.
    connect(&model.status(), &PaletteStatus::accessibilityTrustedChanged, &emptyState,
            [&emptyState, &model] { emptyState.setKeysHeard(model.status().accessibilityTrusted()); });
}

FooterBar::Sources PaletteColumn::footerSources(PaletteModel& model, const PaletteViewServices& services) {
    return {model.search(),    model.status(),     model.calendarTab(), model.remindersTab(),
            services.calendar, services.reminders, services.preferences};
}

void PaletteColumn::connectFooter(FooterBar& footer, PaletteModel& model) {
    connect(&footer, &FooterBar::recapRequested, &model.recapState(), &RecapState::open);
}

}  // namespace stashwell
