# Precompiled headers: the standard, Qt and test headers that nearly every
# file includes are parsed once per family of targets instead of once per
# file. A family's first target builds them and the others reuse that build,
# which GCC accepts only with the same compile flags: the targets of a family
# differ only in include folders and in Qt's module macros (QT_NETWORK_LIB, …),
# which these headers do not read. CMake adds -Winvalid-pch, so a target whose
# flags do not fit fails loudly under STASHWELL_WERROR instead of silently
# parsing everything again.
#
# Families: core (MarrowdeckCore, no Qt), core-tests (its tests, GoogleTest),
# qt (the layers below the widgets: platform, foundation, services, palette),
# qt-widgets (the backends, views, app and the benchmarks),
# qt-tests (the tests that link the application). The layers below the
# widgets get no widget headers, not even precompiled. Project headers stay out: they change too often.
option(STASHWELL_PRECOMPILED_HEADERS "Precompile the standard, Qt and test headers" ON)

set(STASHWELL_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional>
  <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
set(STASHWELL_PCH_QT
  <QByteArray> <QColor> <QDateTime> <QDir> <QEvent> <QFile> <QFileInfo> <QFontMetrics> <QGuiApplication>
  <QHash> <QImage> <QKeyEvent> <QList> <QMouseEvent> <QObject> <QPainter> <QPainterPath> <QPointer> <QSet>
  <QString> <QStringList> <QTimer> <QUrl> <QVariant>)
set(STASHWELL_PCH_WIDGETS <QApplication> <QBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QToolButton> <QWidget>)
set(STASHWELL_PCH_GTEST <gtest/gtest.h> <random> <thread>)
set(STASHWELL_PCH_QTTEST <QSignalSpy> <QTemporaryDir> <QTest>)

set(STASHWELL_PCH_core ${STASHWELL_PCH_STD})
set(STASHWELL_PCH_core-tests ${STASHWELL_PCH_STD} ${STASHWELL_PCH_GTEST})
set(STASHWELL_PCH_qt ${STASHWELL_PCH_STD} ${STASHWELL_PCH_QT})
set(STASHWELL_PCH_qt-widgets ${STASHWELL_PCH_STD} ${STASHWELL_PCH_QT} ${STASHWELL_PCH_WIDGETS})
set(STASHWELL_PCH_qt-tests ${STASHWELL_PCH_STD} ${STASHWELL_PCH_QT} ${STASHWELL_PCH_WIDGETS} ${STASHWELL_PCH_GTEST}
  ${STASHWELL_PCH_QTTEST})

# GCC 12 forgets, for headers read from a precompiled header, that they are
# system headers, so its known false alarms about the standard library's
# inlined string copies (array bounds, overlapping copies) are reported at
# every `std::string(…) + text` in our code. It cannot tell them from real
# ones there, so those four checks are off in such builds; GCC 13, clang and
# builds without precompiled headers keep them.
set(STASHWELL_PCH_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(STASHWELL_PCH_OPTIONS -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# Gives `target` the precompiled headers of `family`.
function(stashwell_precompile_headers target family)
  if(NOT STASHWELL_PRECOMPILED_HEADERS)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${STASHWELL_PCH_OPTIONS})
  get_property(builder GLOBAL PROPERTY STASHWELL_PCH_BUILDER_${family})
  if(builder)
    target_precompile_headers(${target} REUSE_FROM ${builder})
  else()
    set_property(GLOBAL PROPERTY STASHWELL_PCH_BUILDER_${family} ${target})
    target_precompile_headers(${target} PRIVATE ${STASHWELL_PCH_${family}})
  endif()
endfunction()
