// Every state the screenshots show, in the panel at its real size, read
// from its pixels for text and marks a person cannot make out: in each
// appearance as the palette starts in it, and as a palette started in the
// other one switches to it in place. The menus a state opens over the
// panel are read with it.
#include <QLocale>

#include <algorithm>

#include <gtest/gtest.h>

#include "ContrastAudit.h"
#include "PanelStates.h"
#include "views/palette/GlassPanel.h"

namespace layoutcheck {
namespace {

QStringList stateNames() {
    QStringList names;
    for (const screenshots::PanelState& state : screenshots::panelStates()) names.append(state.name);
    return names;
}

class PanelContrastTest : public ::testing::TestWithParam<QString> {
protected:
    static void SetUpTestSuite() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

QString appearanceName(screenshots::Appearance appearance) {
    if (appearance.switched)
        return appearance.dark ? QStringLiteral("light → dark") : QStringLiteral("dark → light");
    return appearance.dark ? QStringLiteral("dark") : QStringLiteral("light");
}

TEST_P(PanelContrastTest, EveryTextAndMarkStandsOutFromWhatIsBehindIt) {
    const QString name = GetParam();
    const QList<screenshots::PanelState> states = screenshots::panelStates();
    const auto state = std::find_if(states.begin(), states.end(),
                                    [&](const screenshots::PanelState& each) { return each.name == name; });
    ASSERT_NE(state, states.end());
    QStringList report;
    for (const screenshots::Appearance appearance :
         {screenshots::Appearance{false}, screenshots::Appearance{true}, screenshots::Appearance{false, true},
          screenshots::Appearance{true, true}}) {
        const auto shown = state->show(appearance);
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

INSTANTIATE_TEST_SUITE_P(EveryState, PanelContrastTest, ::testing::ValuesIn(stateNames()), testName);

}  // namespace
}  // namespace layoutcheck
