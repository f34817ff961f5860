// Every state the screenshots show, in the panel at its real size and in
// both appearances, walked for text that is cut, controls over text and
// controls that cannot be reached, and read from its pixels for text and
// marks a person cannot make out. A state added to the screenshots' list is
// checked here without a line of its own.
#include <QLocale>

#include <algorithm>

#include <gtest/gtest.h>

#include "ContrastAudit.h"
#include "LayoutAudit.h"
#include "PanelStates.h"
#include "views/panel/GlassPanel.h"

namespace layoutcheck {
namespace {

QStringList stateNames() {
    QStringList names;
    for (const screenshots::PanelState& state : screenshots::panelStates()) names.append(state.name);
    return names;
}

class PanelLayoutTest : public ::testing::TestWithParam<QString> {
protected:
    static void SetUpTestSuite() {
        // Dates and numbers as the screenshots show them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

screenshots::PanelState stateNamed(const QString& name) {
    const QList<screenshots::PanelState> states = screenshots::panelStates();
    const auto state = std::find_if(states.begin(), states.end(),
                                    [&](const screenshots::PanelState& each) { return each.name == name; });
    return state == states.end() ? screenshots::PanelState{} : *state;
}

TEST_P(PanelLayoutTest, ShowsItsTextAndReachesItsControls) {
    const QString name = GetParam();
    const screenshots::PanelState state = stateNamed(name);
    ASSERT_TRUE(bool(state.show)) << "no state named " << name.toStdString();
    QStringList report;
    for (bool dark : {false, true}) {
        const auto shown = state.show({dark});
        const stashwell::GlassPanel& panel = shown->panel();
        EXPECT_EQ(panel.size(), QSize(stashwell::GlassPanel::panelWidth, stashwell::GlassPanel::panelHeight));
        for (const LayoutFault& fault : auditLayout(panel))
            report.append(QStringLiteral("%1 (%2): %3: %4, %5")
                              .arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light"), fault.kind,
                                   fault.widget, fault.details));
    }
    EXPECT_TRUE(report.isEmpty()) << qPrintable(report.join(QLatin1Char('\n')));
}

QString appearanceName(screenshots::Appearance appearance) {
    if (appearance.switched)
        return appearance.dark ? QStringLiteral("light → dark") : QStringLiteral("dark → light");
    return appearance.dark ? QStringLiteral("dark") : QStringLiteral("light");
}

// In each appearance as the palette starts in it, and as a palette started
// in the other one switches to it in place; the menus a state opens over
// the panel are read with it.
TEST_P(PanelLayoutTest, EveryTextAndMarkStandsOutFromWhatIsBehindIt) {
    const QString name = GetParam();
    const screenshots::PanelState state = stateNamed(name);
    ASSERT_TRUE(bool(state.show)) << "no state named " << name.toStdString();
    QStringList report;
    for (const screenshots::Appearance appearance :
         {screenshots::Appearance{false}, screenshots::Appearance{true}, screenshots::Appearance{false, true},
          screenshots::Appearance{true, true}}) {
        const auto shown = state.show(appearance);
        QList<const QWidget*> windows{&shown->panel()};
        for (const QWidget* popup : screenshots::shownPopups()) windows.append(popup);
        for (const QWidget* window : windows)
            for (const ContrastFault& fault : auditContrast(*window))
                report.append(QStringLiteral("%1 (%2): %3: %4")
                                  .arg(name, appearanceName(appearance), fault.widget, fault.details));
    }
    EXPECT_TRUE(report.isEmpty()) << qPrintable(report.join(QLatin1Char('\n')));
}

std::string testName(const ::testing::TestParamInfo<QString>& info) {
    QString name = info.param;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryState, PanelLayoutTest, ::testing::ValuesIn(stateNames()), testName);

}  // namespace
}  // namespace layoutcheck
