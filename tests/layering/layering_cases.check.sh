#!/usr/bin/env bash
# The layering check on small trees of one include each: what it must refuse
# and what it must let through, between the view folders.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/layering.check.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# expect  file (under Stashwell/)            the include it holds
while read -r expect file included; do
    [ -z "$expect" ] && continue
    tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/MarrowdeckCore" "$tree/Stashwell/$(dirname "$file")"
    printf '#include "%s"\n' "$included" >"$tree/Stashwell/$file"
    if output=$(bash "$check" "$tree" 2>&1); then got=passes; else got=fails; fi
    if [ "$got" != "$expect" ]; then
        echo "layering cases: $file including \"$included\" $got, expected it $expect: $output" >&2
        failures=$((failures + 1))
    elif [ "$got" = fails ] && ! grep -q "another view folder" <<<"$output"; then
        echo "layering cases: $file including \"$included\" fails without naming the view folders: $output" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
fails   views/calendar/CalendarView.cpp     views/settings/SettingsForm.h
fails   views/settings/SettingsPanel.cpp    views/onboarding/GuidePage.h
fails   views/onboarding/GuidePage.h        views/markup/MarkupGuide.h
fails   views/kit/Theme.cpp                 views/palette/PaletteView.h
fails   views/palette/FooterBar.cpp         views/calendar/CalendarTexts.h
fails   views/calendarium/Page.cpp          views/calendar/CalendarView.h
passes  views/calendar/CalendarView.cpp     views/calendar/EventRow.h
passes  views/calendar/CalendarView.cpp     views/kit/Theme.h
passes  views/kit/CardSurface.cpp           views/kit/Theme.h
passes  views/palette/PaletteView.cpp       views/settings/SettingsPanel.h
passes  views/palette/PaletteColumn.h       views/calendar/TimeConverterView.h
CASES

[ "$failures" -eq 0 ] || exit 1
echo "layering cases: the check refuses a view folder including another, the kit and the panel's compositions aside"
