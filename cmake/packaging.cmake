# Installation and packages: cmake --install, the source tarball
# (package_source) and, for Windows, a zip (cpack -G ZIP). The Debian package
# is made by debian/rules.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# debian/changelog is the one changelog: its newest entry names this release
# and dates the manual page, so two builds of it make the same page.
file(STRINGS debian/changelog changelog)
list(GET changelog 0 newest)
if(NOT newest MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog starts with '${newest}', not version ${PROJECT_VERSION}")
endif()
list(FILTER changelog INCLUDE REGEX "^ -- ")
list(GET changelog 0 signed)
if(NOT signed MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in '${signed}'")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" digits)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
if(digits EQUAL 1)
  set(month 0${month})
endif()
set(day ${CMAKE_MATCH_1})
if(day_digits EQUAL 1)
  set(day 0${day})
endif()
set(RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})

if(WIN32)
  install(TARGETS physmem RUNTIME DESTINATION .)
  configure_file(docs/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  install(TARGETS physmem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(docs/physmem.1.in physmem.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/physmem.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES debian/copyright debian/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The physmem developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write the total physical memory to the file zof")
set(CPACK_PACKAGE_CONTACT "physmem developers <physmem@example.org>")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ)
endif()

# The release tarball: the sources as a clone holds them, under
# physmem-VERSION/, without build output, VCS files or packages.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES
  "^${PROJECT_SOURCE_DIR}/build/" "^${PROJECT_SOURCE_DIR}/obj-" "/\\\\.git" "/zof$" "~$"
  "\\\\.(deb|ddeb|changes|buildinfo|tar\\\\.[a-z0-9]+|zip)$"
  "^${PROJECT_SOURCE_DIR}/debian/(physmem|physmem-dbgsym|\\\\.debhelper|tmp)/"
  "^${PROJECT_SOURCE_DIR}/debian/(files|debhelper-build-stamp|.*\\\\.substvars|.*\\\\.debhelper\\\\.log)$")
include(CPack)
