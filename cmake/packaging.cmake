# Installation and packages: cmake --install, cpack -G DEB (Linux) and
# cpack -G ZIP (Windows).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  install(TARGETS physmem RUNTIME DESTINATION .)
  configure_file(docs/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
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
