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
