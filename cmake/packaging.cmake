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

# NEWS.md is what users read of the changes; its newest entry is this release.
file(STRINGS NEWS.md news REGEX "^## ")
list(GET news 0 newest_news)
if(NOT newest_news STREQUAL "## ${PROJECT_VERSION}")
  message(FATAL_ERROR "NEWS.md starts with '${newest_news}', not version ${PROJECT_VERSION}")
endif()
include(cmake/release-time.cmake)

if(WIN32)
  install(TARGETS physmem RUNTIME DESTINATION .)
  # Text files with Windows line ends and a .txt name, so that a double click
  # opens them in Notepad, XP's included.
  configure_file(docs/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(NEWS.md NEWS.txt @ONLY NEWLINE_STYLE CRLF)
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
          ${PROJECT_BINARY_DIR}/NEWS.txt ${PROJECT_BINARY_DIR}/RUNTIME-NOTICES.txt DESTINATION .)
  include(cmake/signing.cmake)
else()
  install(TARGETS physmem RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  configure_file(docs/physmem.1.in physmem.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/physmem.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES debian/copyright debian/changelog NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The user's guide the manual page points to, with the pictures it shows.
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES docs/warning-box.png docs/message-box-wine.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  # The box's window icon, the one physmem.exe carries, in the hicolor theme;
  # in the build tree at the same place beside the program, where the box
  # finds it too.
  set(icon_folder icons/hicolor/scalable/apps)
  configure_file(startup/physmem.svg share/${icon_folder}/physmem.svg COPYONLY)
  install(FILES startup/physmem.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/${icon_folder})
  # Wayland has no window icon: a desktop names the box's window by its
  # application id, and takes the icon from the desktop entry of that name,
  # kept out of the menus.
  configure_file(startup/physmem.desktop.in share/applications/${PROJECT_NAME}.desktop @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/share/applications/${PROJECT_NAME}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The physmem developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write the total physical memory to the file zof")
if(PHYSMEM_BUG_ADDRESS)
  set(CPACK_PACKAGE_CONTACT "${PHYSMEM_BUG_ADDRESS}")
endif()
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # The link stripped it already; stripping again would stamp the header
  # with the time, and the zip would hold other bytes than the build.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
  # The zip's files at its top (cpack-generator.cmake), the source tarball's
  # in physmem-VERSION/ as everywhere.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-generator.cmake)
  # The zip holds the files' times and owner as this build has them: it is
  # rewritten with the release's time and nothing of the builder's.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/zip-post-build.cmake)
  set(CPACK_PHYSMEM_PYTHON ${Python3_EXECUTABLE})
  set(CPACK_PHYSMEM_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_PHYSMEM_RELEASE_TIME "${RELEASE_TIME}")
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
# Named before include(CPack), which gives the source package's name to
# CPACK_PACKAGE_FILE_NAME.
set(release_files ${CPACK_PACKAGE_FILE_NAME}.zip ${CPACK_SOURCE_PACKAGE_FILE_NAME}.tar.gz)
include(CPack)

if(WIN32)
  # The files of a release, in release/ of the build folder: the zip, the
  # source tarball and SHA256SUMS for both.
  set(release_dir ${PROJECT_BINARY_DIR}/release)
  add_custom_target(release
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_dir}
    COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config CPackConfig.cmake -B ${release_dir}
    COMMAND ${CMAKE_CPACK_COMMAND} --config CPackSourceConfig.cmake -B ${release_dir}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_dir}/_CPack_Packages
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${release_dir} "-DFILES=${release_files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/checksums.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Making the release files in ${release_dir}"
    VERBATIM)
endif()
