#include "PanelStates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <optional>

#include "CalendarStates.h"
#include "MarkupStates.h"
#include "OnboardingStates.h"
#include "PaletteStates.h"
#include "SettingsScreens.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/SettingsRig.h"
#include "views/panel/GlassPanel.h"
#include "views/panel/PaletteView.h"

namespace screenshots {

namespace {

stashwell::FakeWorkspace* iconWorkspace = nullptr;

// What loads asynchronously (the video's poster, from a local file) and the
// layouts' passes up the widget tree arrive within a few turns of the loop.
void letItArrive() {
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The views ask for some of what they show (the video's poster) over HTTP;
// the states point those requests at local files, answered here from the
// disk as the service would answer them. Other requests stay unanswered.
void serveLocalFiles(stashwell::FakeHttpClient& http) {
    QList<stashwell::FakeHttpClient::Pending> elsewhere;
    while (!http.pending.isEmpty()) {
        const QUrl url = http.pending.first().request.url;
        if (!url.isLocalFile()) {
            elsewhere.append(http.pending.takeFirst());
            continue;
        }
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            http.answer(stashwell::HttpResponse{200, file.readAll()});
        else
            http.answer(stashwell::PlatformError{file.errorString(), 0});
    }
    http.pending = elsewhere;
}

// The panel switched to the appearance it is to show in, if it was built in
// the other one, and what a person does on it then.
void arrive(stashwell::GlassPanel& glass, Appearance appearance,
            const std::function<void(QWidget&)>& arrange) {
    if (appearance.switched) {
        glass.setDark(appearance.dark);
        letItArrive();
    }
    if (arrange) {
        arrange(glass);
        letItArrive();
    }
}

// The palette's fixture comes first, so that the panel and its views go
// before what they draw.
class ShownPalette final : public ShownPanel {
public:
    ShownPalette(const PaletteState& state, Appearance appearance)
        : glass_(appearance.dark != appearance.switched, true) {
        state.setUp(fixture_);
        fixture_.settle();
        fixture_.appIcons.setWorkspace(iconWorkspace);
        glass_.setContent(new stashwell::PaletteView(fixture_.model(), fixture_.viewServices(), &glass_));
        glass_.show();
        serveLocalFiles(fixture_.http);
        letItArrive();
        arrive(glass_, appearance, state.arrange);
    }
    stashwell::GlassPanel& panel() override { return glass_; }

private:
    palettetest::PaletteFixture fixture_;
    stashwell::GlassPanel glass_;
};

class ShownSettings final : public ShownPanel {
public:
    ShownSettings(const SettingsScreen& screen, Appearance appearance)
        : glass_(appearance.dark != appearance.switched, true) {
        screen.setUp(rig_);
        rig_.palette.settle();
        rig_.palette.appIcons.setWorkspace(iconWorkspace);
        // Taken after the set-up, which may give the pages their updates.
        settings_.emplace(rig_.services());
        stashwell::PaletteViewServices services = rig_.palette.viewServices();
        services.settings = &*settings_;
        glass_.setContent(new stashwell::PaletteView(rig_.model(), services, &glass_));
        glass_.show();
        // The measurements the pages start come back through the clock.
        rig_.palette.settle();
        letItArrive();
        arrive(glass_, appearance, screen.arrange);
    }
    stashwell::GlassPanel& panel() override { return glass_; }

private:
    palettetest::SettingsRig rig_;
    std::optional<stashwell::SettingsServices> settings_;
    stashwell::GlassPanel glass_;
};

}  // namespace

QList<QWidget*> shownPopups() {
    QList<QWidget*> popups;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Popup) popups.append(window);
    return popups;
}

void useIconWorkspace(stashwell::FakeWorkspace* workspace) { iconWorkspace = workspace; }

QList<PanelState> panelStates() {
    QList<PanelState> states;
    for (const PaletteState& state : paletteStates() + markupStates() + calendarStates() + onboardingStates())
        states.append({state.name, [state](Appearance appearance) -> std::unique_ptr<ShownPanel> {
                           return std::make_unique<ShownPalette>(state, appearance);
                       }});
    for (const SettingsScreen& screen : settingsScreens() + calendarSettingsScreens())
        states.append({screen.name, [screen](Appearance appearance) -> std::unique_ptr<ShownPanel> {
                           return std::make_unique<ShownSettings>(screen, appearance);
                       }});
    return states;
}

}  // namespace screenshots
