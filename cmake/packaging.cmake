# Installation and packages: cmake --install, cpack -G DEB (Linux) and
# cpack -G ZIP (Windows).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  install(TARGETS physmem RUNTIME DESTINATION .)
  # Text files with Windows line ends and a .txt name, so that a double click
  # opens them in Notepad, XP's included.
  configure_file(docs/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  # The licences of the runtime code linked into physmem.exe, as the
  # toolchain's packages state them.
  set(gcc_copyright /usr/share/doc/gcc-mingw-w64-base/copyright)
  set(mingw_copyright /usr/share/doc/mingw-w64-common/copyright)
  foreach(file ${gcc_copyright} ${mingw_copyright})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: the zip must carry the runtime's licence")
    endif()
  endforeach()
  # The exception's text, from its title to the end of its last section.
  file(READ ${gcc_copyright} gcc_text)
  string(FIND "${gcc_text}" "GCC RUNTIME LIBRARY EXCEPTION" start)
  string(SUBSTRING "${gcc_text}" ${start} -1 gcc_text)
  set(last_words "the license of GCC.")
  string(FIND "${gcc_text}" "${last_words}" end)
  if(start EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "no GCC Runtime Library Exception found in ${gcc_copyright}")
  endif()
  string(LENGTH "${last_words}" length)
  math(EXPR end "${end} + ${length}")
  string(SUBSTRING "${gcc_text}" 0 ${end} GCC_RUNTIME_EXCEPTION)
  file(READ ${mingw_copyright} MINGW_W64_COPYRIGHT)
  # configure_file gives only the template's own lines Windows line ends.
  foreach(text GCC_RUNTIME_EXCEPTION MINGW_W64_COPYRIGHT)
    string(REPLACE "\n" "\r\n" ${text} "${${text}}")
  endforeach()
  configure_file(docs/windows-runtime-notices.txt.in RUNTIME-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
          ${PROJECT_BINARY_DIR}/RUNTIME-NOTICES.txt DESTINATION .)
else()
  install(TARGETS physmem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(docs/physmem.1.in physmem.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/physmem.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES docs/copyright docs/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The changelog's newest entry names the release: it must be this one.
  file(STRINGS docs/changelog newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "docs/changelog starts with '${newest}', not version ${PROJECT_VERSION}")
  endif()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The physmem developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write the total physical memory to the file zof")
set(CPACK_PACKAGE_DESCRIPTION [[
physmem asks the system for the machine's total physical memory and writes
it, in bytes, as text into the file zof in the current directory. It reads
no arguments and shows nothing on success; when zof cannot be written it
shows one warning box, or a line on standard error where no display is open.]])
set(CPACK_PACKAGE_CONTACT "physmem developers <physmem@example.org>")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # The link stripped it already; stripping again would stamp the header
  # with the time, and the zip would hold other bytes than the build.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The warning box uses GTK 3 when it is there; without it, a terminal line.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk-3-0, adwaita-icon-theme")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian-compress.cmake)
endif()
include(CPack)
