#pragma once
// The normal palette: the search header, the scope chips, at most one
// notice banner, the content of the scope (the result list beside the
// detail pane, or the calendar, reminders or time converter), a hairline
// rule and the footer. Drag handles lie behind the header and the footer.
// The column gives each view the objects it draws and connects what the
// user asks of a view to the palette model.
#include <QWidget>

#include "views/calendar/TimeConverterView.h"
#include "views/footer/FooterBar.h"
#include "views/kit/PaletteViewServices.h"
#include "views/panel/NoticeBanners.h"

class QStackedWidget;

namespace stashwell {

class EmptyStateView;
class DetailPane;
class PaletteHeader;
class PaletteModel;
class Preferences;
class ResultList;

class PaletteColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int resultListWidth = 330;
    static constexpr int footerHeight = 36;

    // The banner the notice slot shows, the first that applies.
    using Notice = NoticeBanners::Notice;
    static Notice notice(const PaletteModel& model);
    // What the content area shows.
    enum class Content { list, timeConverter, reminders, calendar };
    static Content content(const PaletteModel& model);

    // The views of the column take the services they draw from here.
    PaletteColumn(PaletteModel& model, const PaletteViewServices& services, QWidget* parent = nullptr);

    PaletteHeader* header() const { return header_; }
    Content shownContent() const;
    QWidget* noticeSlot() const { return noticeSlot_; }

    // The pieces the column places, one maker each.
    static QWidget* makeChips(PaletteModel& model, QWidget* parent);
    static QWidget* makeBanners(PaletteModel& model, Preferences& preferences, QWidget* parent);
    // The list and the detail pane over the model's objects, their requests
    // wired to the model's operations.
    static ResultList* makeResultList(PaletteModel& model, const PaletteViewServices& services,
                                      QWidget* parent);
    static DetailPane* makeDetailPane(PaletteModel& model, const PaletteViewServices& services,
                                      QWidget* parent);
    static QWidget* makeTimeConverter(PaletteModel& model, const PaletteViewServices& services,
                                      QWidget* parent);
    // What the time converter draws from, and its requests carried out by
    // the model (tests that build the converter alone wire it the same way).
    static TimeConverterView::Sources timeConverterSources(PaletteModel& model,
                                                           const PaletteViewServices& services);
    static void connectTimeConverter(TimeConverterView& converter, PaletteModel& model);
    static QWidget* makeReminders(PaletteModel& model, const PaletteViewServices& services, QWidget* parent);
    static QWidget* makeCalendar(PaletteModel& model, const PaletteViewServices& services, QWidget* parent);
    static QWidget* makeFooter(PaletteModel& model, const PaletteViewServices& services, QWidget* parent);

    // What the user asks of the column's views, carried out by the model.
    static void connectHeader(PaletteHeader& header, PaletteModel& model);
    static void connectBanners(NoticeBanners& banners, PaletteModel& model);
    static void connectEmptyState(EmptyStateView& emptyState, PaletteModel& model);
    // The objects the footer draws, all of them the model's but the preferences.
    static FooterBar::Sources footerSources(PaletteModel& model, const PaletteViewServices& services);
    static void connectFooter(FooterBar& footer, PaletteModel& model);

private:
    void refresh();

    PaletteModel& model_;
    Preferences& preferences_;
    PaletteHeader* header_;
    QWidget* noticeSlot_;
    QStackedWidget* content_;
};

}  // namespace stashwell
