# Run by `cmake --install`: writes the desktop entry for the prefix chosen at
# install time, so the URL handler starts the installed program. A program in
# a folder every session has on its PATH is named plainly; elsewhere (a prefix
# under the home folder) by its whole path, which the desktop does not look up.
# Expects STASHWELL_DESKTOP_TEMPLATE, STASHWELL_BINDIR and STASHWELL_DATADIR
# (the last two relative to the prefix).
set(program "${CMAKE_INSTALL_PREFIX}/${STASHWELL_BINDIR}/stashwell")
cmake_path(NORMAL_PATH program)
cmake_path(GET program PARENT_PATH folder)
if(folder STREQUAL "/usr/bin" OR folder STREQUAL "/usr/local/bin" OR folder STREQUAL "/bin")
  set(STASHWELL_DESKTOP_EXEC "stashwell")
elseif(program MATCHES "[ \t\"'\\\\><~|&;$*?#()`%]")
  message(FATAL_ERROR "The program's path ${program} cannot be written in a desktop entry; choose another prefix")
else()
  set(STASHWELL_DESKTOP_EXEC "${program}")
endif()
set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${STASHWELL_DATADIR}/applications")
configure_file("${STASHWELL_DESKTOP_TEMPLATE}" "${applications}/stashwell.desktop" @ONLY)
message(STATUS "Installing: ${applications}/stashwell.desktop")
# The desktop learns the URL scheme from its cache of entries; a staged
# install (DESTDIR) leaves that to the package's own scripts.
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(update_desktop_database update-desktop-database)
  if(update_desktop_database)
    execute_process(COMMAND "${update_desktop_database}" "${applications}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(WARNING "update-desktop-database failed; the stashwell: links may open only after the next login")
    endif()
  endif()
endif()
