# Builds the symbol resources from symbols.txt: each named symbol's Bootstrap
# Icons file is copied into the build folder under the symbol's own name, and
# a resource file lists them as ":/symbols/<name>.svg". The icons come from
# the Debian package bootstrap-icons (MIT licence), whose licence text is
# installed with the program.
set(STASHWELL_BOOTSTRAP_ICONS "/usr/share/bootstrap-icons/svg" CACHE PATH "Folder of the Bootstrap Icons SVG files")
set(symbol_table ${CMAKE_CURRENT_LIST_DIR}/symbols/symbols.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${symbol_table})
file(STRINGS ${symbol_table} symbol_lines REGEX "^[^#]")
set(symbol_qrc "<RCC>\n  <qresource prefix=\"/\">\n")
# The tray's symbols also go into the icon theme as symbolic icons, named
# "stashwell-<symbol, dots as dashes>-symbolic", so that a StatusNotifierItem
# host finds them by name and colours them as its own: GNOME colours every
# path of a symbolic icon, KDE the elements of class ColorScheme-Text.
set(tray_symbols list.clipboard pause.circle)
set(STASHWELL_TRAY_ICONS "")
foreach(line ${symbol_lines})
  string(REGEX MATCH "^([^ ]+) +([^ ]+)" matched "${line}")
  if(NOT matched)
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(source ${STASHWELL_BOOTSTRAP_ICONS}/${CMAKE_MATCH_2}.svg)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "symbol ${name}: ${source} is missing (install the package bootstrap-icons)")
  endif()
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/symbols/${name}.svg COPYONLY)
  if(name IN_LIST tray_symbols)
    string(REPLACE "." "-" themed ${name})
    file(READ ${source} svg)
    string(REGEX REPLACE "(<svg[^>]*) class=\"" "\\1 class=\"ColorScheme-Text " svg "${svg}")
    string(REGEX REPLACE "(<svg[^>]*>)"
      "\\1\n  <style type=\"text/css\" id=\"current-color-scheme\">.ColorScheme-Text { color: #2e3436; }</style>"
      svg "${svg}")
    set(themed_file ${CMAKE_CURRENT_BINARY_DIR}/tray/stashwell-${themed}-symbolic.svg)
    file(WRITE ${themed_file}.new "${svg}")
    configure_file(${themed_file}.new ${themed_file} COPYONLY)
    list(APPEND STASHWELL_TRAY_ICONS ${themed_file})
  endif()
  string(APPEND symbol_qrc "    <file>symbols/${name}.svg</file>\n")
endforeach()
# The application's own icon, the one the desktop file names.
configure_file(${PROJECT_SOURCE_DIR}/packaging/stashwell.svg ${CMAKE_CURRENT_BINARY_DIR}/brand/stashwell.svg COPYONLY)
string(APPEND symbol_qrc "    <file>brand/stashwell.svg</file>\n")
string(APPEND symbol_qrc "  </qresource>\n</RCC>\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc.new "${symbol_qrc}")
# Rewritten only when it changes, so a configure run does not rebuild it.
configure_file(${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc.new ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc COPYONLY)
set(STASHWELL_SYMBOL_RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc)
