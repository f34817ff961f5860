#!/usr/bin/env bash
# The layering check on small trees of one include each: what it must refuse
# (and the words its refusal must hold) and what it must let through.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/layering.check.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect  file (under Stashwell/)  the include as written  [the words a refusal holds]
while read -r expect file included words; do
    [ -z "$expect" ] && continue
    tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/MarrowdeckCore" "$tree/Stashwell/$(dirname "$file")"
    printf '#include %s\n' "$included" >"$tree/Stashwell/$file"
    if output=$(bash "$check" "$tree" 2>&1); then got=passes; else got=fails; fi
    if [ "$got" != "$expect" ]; then
        echo "layering cases: $file including $included $got, expected it $expect: $output" >&2
        failures=$((failures + 1))
    elif [ "$got" = fails ] && ! grep -qF "$words" <<<"$output"; then
        echo "layering cases: $file including $included fails without saying \"$words\": $output" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
fails   views/calendar/CalendarView.cpp     "views/settings/SettingsForm.h"      another view folder
fails   views/settings/SettingsPanel.cpp    "views/onboarding/GuidePage.h"       another view folder
fails   views/onboarding/GuidePage.h        "views/markup/MarkupGuide.h"         another view folder
fails   views/kit/Theme.cpp                 "views/panel/PaletteView.h"          another view folder
fails   views/kit/PopupLook.cpp             "views/panel/GlassPanel.h"           another view folder
fails   views/footer/FooterBar.cpp          "views/calendar/CalendarTexts.h"     another view folder
fails   views/list/ResultList.cpp           "views/detail/DetailPane.h"          another view folder
fails   views/detail/DetailPane.cpp         "views/panel/PaletteViewServices.h"  another view folder
fails   views/panel/PaletteCards.cpp        "views/list/ResultList.h"            another view folder
fails   views/panel/PaletteItemDetailHost.h "views/cards/ConfirmCard.h"          another view folder
fails   views/panel/GlassPanel.cpp          "views/cards/ConfirmCard.h"          another view folder
fails   views/calendarium/Page.cpp          "views/calendar/CalendarView.h"      another view folder
fails   views/calendar/CalendarView.cpp     <views/settings/SettingsForm.h>      another view folder
fails   services/Telemetry.cpp              <app/AppDelegate.h>                  its layer may not see
fails   foundation/Preferences.cpp          <platform/linux/X11Display.h>        its layer may not see
fails   services/Telemetry.cpp              <QtNetwork>                          Qt Network above the platform
fails   calendar/GoogleAuth.cpp             <QtNetwork/QtNetwork>                Qt Network above the platform
fails   foundation/Log.cpp                  <QtNetwork/QNetworkReply>            Qt Network above the platform
fails   services/Telemetry.cpp              <QAbstractSocket>                    Qt Network above the platform
fails   calendar/GoogleAuth.cpp             <QAuthenticator>                     Qt Network above the platform
fails   views/settings/SettingsPanel.cpp    <QNetworkAccessManager>              Qt Network above the platform
passes  views/calendar/CalendarView.cpp     "views/calendar/EventRow.h"
passes  views/calendar/CalendarView.cpp     "views/kit/Theme.h"
passes  views/kit/CardSurface.cpp           "views/kit/Theme.h"
passes  views/panel/PaletteView.cpp         "views/settings/SettingsPanel.h"
passes  views/panel/PaletteColumn.h         "views/calendar/TimeConverterView.h"
passes  views/panel/PaletteColumn.cpp       "views/list/ResultList.h"
passes  views/panel/PaletteCards.cpp        "views/cards/ConfirmCard.h"
passes  views/panel/PaletteCards.cpp        "views/transform/TransformView.h"
passes  views/panel/PaletteItemDetailHost.h "views/detail/ItemDetailHost.h"
passes  views/detail/DetailPane.cpp         "views/kit/PaletteViewServices.h"
passes  views/calendar/CalendarView.cpp     <views/calendar/EventRow.h>
passes  services/Telemetry.cpp              <foundation/Log.h>
passes  platform/linux/NetworkHttpClient.cpp <QtNetwork>
passes  platform/linux/NetworkHttpClient.cpp <QAuthenticator>
passes  services/Telemetry.cpp              <QString>
passes  services/Telemetry.cpp              <sys/stat.h>
CASES

[ "$failures" -eq 0 ] || exit 1
echo "layering cases: the check refuses what a layer may not see (project headers in quotes or angle brackets, Qt Network above the platform), the kit and the panel's compositions aside"
