#!/usr/bin/env bash
# The layers of the app may only include what lies below them:
#   MarrowdeckCore  <  platform  <  foundation  <  services, calendar, markup
#   <  palette  <  views  <  app
# platform/linux and platform/fake are seen by nobody but the program's entry
# point (app/main.cpp) and the tests. Qt Widgets is included only by the views
# and the app, and by the few windows below them named here. Among the views
# only the palette's compositions see the palette model. A view folder
# includes its own files and the kit every view draws with (views/kit),
# never another view folder: only the panel's compositions include the
# folders they assemble (views/panel's PaletteView and PaletteColumn every
# folder; PaletteCards the cards and the transform view; PaletteItemDetailHost
# the detail). The CMake targets enforce the same order
# when linking; this check also catches a header included without linking.
#   layering.check.sh [tree]     the source tree to check; this one by default
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

# Every include of the project's own headers as "file<TAB>included": quoted,
# or in angle brackets when it names one of the project's folders (the
# compiler finds those through the same include paths).
project_folders='MarrowdeckCore|app|platform|foundation|services|calendar|markup|palette|views'
includes=$(grep -rHE --include='*.h' --include='*.cpp' \
               "^#include (\"|<(${project_folders})/)" MarrowdeckCore Stashwell |
           sed -E 's/^([^:]+):#include ["<]([^">]+)[">].*/\1\t\2/' || true)

# The compositions that build the panel out of every view folder's views.
panel_compositions='^Stashwell/views/panel/(PaletteView|PaletteColumn)\.(h|cpp)$'

violations=$(PANEL_COMPOSITIONS=$panel_compositions awk -F'\t' '
    # The view folders a view sees: its own and the kit; every one for the
    # compositions of the panel.
    function viewFolderAllowed(file, folder, included,    own) {
        if (included !~ /^views\//) return 1
        own = folder; sub(/^Stashwell\//, "", own)
        if (index(included, own "/") == 1 || included ~ /^views\/kit\//) return 1
        return file ~ ENVIRON["PANEL_COMPOSITIONS"] || assembles(file, included)
    }
    # The panel'"'"'s files that build one kind of its parts from another folder.
    function assembles(file, included) {
        if (file ~ /^Stashwell\/views\/panel\/PaletteCards\.(h|cpp)$/) return included ~ /^views\/(cards|transform)\//
        if (file ~ /^Stashwell\/views\/panel\/PaletteItemDetailHost\.(h|cpp)$/) return included ~ /^views\/detail\//
        return 0
    }
    # The folder a file lies in, and what that folder may include.
    function allowed(file, included,    folder) {
        folder = file; sub(/\/[^\/]+$/, "", folder)
        core = included ~ /^MarrowdeckCore\//
        platform = included ~ /^platform\/[A-Za-z]+\.h$/
        foundation = core || platform || included ~ /^foundation\//
        services = foundation || included ~ /^(services|calendar|markup)\//
        palette = services || included ~ /^palette\//
        views = palette || included ~ /^views\//
        if (folder ~ /^MarrowdeckCore/) return core
        if (folder == "Stashwell/platform") return platform
        if (folder == "Stashwell/platform/linux") return platform || core || included ~ /^platform\/linux\//
        if (folder == "Stashwell/platform/fake") return platform || included ~ /^platform\/fake\//
        if (folder == "Stashwell/foundation") return foundation
        if (folder ~ /^Stashwell\/(services|calendar|markup)$/) return services
        if (folder ~ /^Stashwell\/palette(\/|$)/) return palette
        if (folder ~ /^Stashwell\/views\//) return views && viewFolderAllowed(file, folder, included)
        if (file == "Stashwell/app/main.cpp") return views || included ~ /^(app|platform\/linux)\//
        if (folder == "Stashwell/app") return views || included ~ /^app\//
        return 1
    }
    !allowed($1, $2) {
        if ($1 ~ /^Stashwell\/views\// && $2 ~ /^views\//)
            printf "layering: %s includes \"%s\" of another view folder; what view folders share lies in views/kit\n", $1, $2
        else
            printf "layering: %s includes \"%s\", which its layer may not see\n", $1, $2
    }
' <<<"$includes")

# The core knows no Qt.
qt=$(grep -rlE '^#include <Q' MarrowdeckCore || true)
[ -n "$qt" ] && violations+=$'\n'"layering: the core includes Qt: $qt"

# Widgets live in the views and the app. Below them only these draw windows:
# the Linux tray menu, dialogs and application object, and the fake status
# item that holds the shell's menu. The layers that do not link Qt Widgets
# (platform, foundation, services, palette) cannot find <QWidget>, but
# <QtWidgets/QWidget> still resolves through Qt's common include folder, and
# the backends link Widgets for their exceptions: this check covers both.
widget_exceptions='^Stashwell/platform/(linux/(TrayStatusItem|QtDialogs|LinuxApplication)|fake/FakeStatusItem)\.(h|cpp)$'
# Qt Widgets' class headers, as installed; a short list where Qt is not found.
widgets_dir=$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtWidgets' 2>/dev/null | head -n 1)
if [ -n "$widgets_dir" ]; then
    widget_headers=$(cd "$widgets_dir" && ls | grep -E '^Q[A-Z][A-Za-z]*$' | paste -sd'|')
else
    widget_headers='QApplication|QWidget|QLabel|QLayout|QBoxLayout|QVBoxLayout|QHBoxLayout|QMenu|QAction|QDialog'
fi
below_views=$(grep -rlE "^#include <(QtWidgets/)?(${widget_headers})>" \
                  Stashwell/platform Stashwell/foundation Stashwell/services Stashwell/calendar \
                  Stashwell/markup Stashwell/palette 2>/dev/null | sort | grep -vE "$widget_exceptions" || true)
[ -n "$below_views" ] && violations+=$'\n'"layering: widgets below the views: "$below_views

# Every request goes through the platform's HTTP client: only the Linux
# backend includes Qt Network (the views link it through Qt Multimedia):
# none of its class headers, its module header <QtNetwork>, nor anything
# under QtNetwork/.
network_dir=$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtNetwork' 2>/dev/null | head -n 1)
if [ -n "$network_dir" ]; then
    network_headers=$(cd "$network_dir" && ls | grep -E '^Q[A-Z][A-Za-z0-9]*$' | paste -sd'|')
else
    network_headers='QNetwork[A-Za-z]*|QTcp[A-Za-z]*|QUdpSocket|QSsl[A-Za-z]*|QHostAddress|QHostInfo|QLocal(Server|Socket)|QHttp[A-Za-z0-9]*|QDns[A-Za-z]*|QAbstractSocket|QAuthenticator|QAbstractNetworkCache|QDtls[A-Za-z]*|QHstsPolicy|QOcspResponse|QPasswordDigestor|QSctp[A-Za-z]*|QIPv6Address'
fi
network=$(grep -rlE "^#include <(QtNetwork(/[^>]*)?|${network_headers})>" MarrowdeckCore Stashwell 2>/dev/null |
              grep -v '^Stashwell/platform/linux/' | sort || true)
[ -n "$network" ] && violations+=$'\n'"layering: Qt Network above the platform: "$network

# A view takes the object it draws; only the compositions that build the
# views and wire what they ask to the palette model, and the panel that
# feeds it the keys, may see the model.
model_compositions='^Stashwell/views/panel/(PaletteView|PaletteColumn|PaletteCards|PaletteItemDetailHost|PanelController)\.(h|cpp)$'
model_in_views=$(grep -rlE '^#include "palette/PaletteModel\.h"' Stashwell/views 2>/dev/null | sort |
                     grep -vE "$model_compositions" || true)
[ -n "$model_in_views" ] && violations+=$'\n'"layering: views that take the whole palette model: "$model_in_views

if [ -n "$violations" ]; then
    echo "$violations" >&2
    exit 1
fi
echo "layering: every include respects the layers"
