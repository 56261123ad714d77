# The program's own texts in other languages, from one set of catalogs in po/:
# the template is extracted from the sources and must match po/physmem.pot,
# every catalog is checked against it, and each platform gets what it reads:
# .mo files under share/locale on Linux, a string table in the executable's
# resources on Windows.
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGINIT msginit REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)
file(STRINGS po/LINGUAS PO_LANGUAGES REGEX "^[^#]")
set(PO_DIR ${PROJECT_BINARY_DIR}/po)
set(TEMPLATE ${PO_DIR}/${PROJECT_NAME}.pot)

# Every source of the program, both platforms' halves: one template for both.
file(GLOB TRANSLATED_SOURCES RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/host/*/*.cpp ${PROJECT_SOURCE_DIR}/memory/*.cpp
     ${PROJECT_SOURCE_DIR}/valuefile/*.cpp ${PROJECT_SOURCE_DIR}/startup/*.cpp)
# No version in the template: a new release needs no new template.
set(XGETTEXT_COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=Translated
    --flag=Translated:1:c-format --add-comments=TRANSLATORS: --add-location=file --no-wrap
    --package-name=${PROJECT_NAME})
# Given empty, xgettext warns on every build; left out, it leaves the field
# empty in silence.
if(PHYSMEM_BUG_ADDRESS)
  list(APPEND XGETTEXT_COMMAND --msgid-bugs-address=${PHYSMEM_BUG_ADDRESS})
endif()
add_custom_command(OUTPUT ${TEMPLATE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PO_DIR}
  COMMAND ${XGETTEXT_COMMAND} --output=${TEMPLATE} ${TRANSLATED_SOURCES}
  COMMAND ${CMAKE_COMMAND} -DEXTRACTED=${TEMPLATE} -DKEPT=${PROJECT_SOURCE_DIR}/po/${PROJECT_NAME}.pot
          -P ${PROJECT_SOURCE_DIR}/cmake/check-template.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS ${TRANSLATED_SOURCES} ${PROJECT_SOURCE_DIR}/po/${PROJECT_NAME}.pot
  COMMENT "Extracting the texts to translate"
  VERBATIM)

# For translators: brings po/ up to date with the sources, the template and
# each catalog, whose new or changed texts come out marked for translation.
set(merge_commands)
foreach(language IN LISTS PO_LANGUAGES)
  list(APPEND merge_commands COMMAND ${MSGMERGE} --quiet --update --backup=none --no-wrap
       po/${language}.po po/${PROJECT_NAME}.pot)
endforeach()
# The template in po/ is replaced only when its texts change, not for a new
# creation date alone.
add_custom_target(update-po
  COMMAND ${XGETTEXT_COMMAND} --output=${PO_DIR}/update.pot ${TRANSLATED_SOURCES}
  COMMAND ${CMAKE_COMMAND} -DEXTRACTED=${PO_DIR}/update.pot -DKEPT=po/${PROJECT_NAME}.pot -DUPDATE=ON
          -P ${PROJECT_SOURCE_DIR}/cmake/check-template.cmake
  ${merge_commands}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Updating the template and the catalogs in po/"
  VERBATIM)

# msgfmt --check: formats, header and plural forms; msgcmp: every text of the
# template is in the catalog and translated.
function(compile_catalog po mo)
  get_filename_component(folder ${mo} DIRECTORY)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${MSGCMP} ${po} ${TEMPLATE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po} ${TEMPLATE}
    COMMENT "Checking and compiling ${po}"
    VERBATIM)
endfunction()

set(CATALOGS)
if(WIN32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The English texts are the keys of the string table: msginit gives an
  # English catalog its own texts as translations, with a complete header.
  set(keys ${PO_DIR}/en.mo)
  add_custom_command(OUTPUT ${keys}
    COMMAND ${MSGINIT} --no-translator --locale=en_US.UTF-8 --input=${TEMPLATE} --output-file=${PO_DIR}/en.po
    COMMAND ${MSGFMT} --check --output-file=${keys} ${PO_DIR}/en.po
    DEPENDS ${TEMPLATE}
    VERBATIM)
  set(table_arguments en=${keys})
  foreach(language IN LISTS PO_LANGUAGES)
    compile_catalog(${PROJECT_SOURCE_DIR}/po/${language}.po ${PO_DIR}/${language}.mo)
    list(APPEND CATALOGS ${PO_DIR}/${language}.mo)
    list(APPEND table_arguments ${language}=${PO_DIR}/${language}.mo)
  endforeach()
  set(string_table ${PO_DIR}/translations.rc)
  add_custom_command(OUTPUT ${string_table}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/string_table.py ${string_table} ${table_arguments}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/string_table.py ${keys} ${CATALOGS}
    COMMENT "Generating the string table of the translations"
    VERBATIM)
  target_sources(physmem PRIVATE ${string_table})
else()
  include(GNUInstallDirs)
  foreach(language IN LISTS PO_LANGUAGES)
    # Where the program in the build tree looks: share/locale beside it.
    set(mo ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES/${PROJECT_NAME}.mo)
    compile_catalog(${PROJECT_SOURCE_DIR}/po/${language}.po ${mo})
    list(APPEND CATALOGS ${mo})
    # The program looks in ../share/locale beside its bin/ folder, and where
    # it cannot see its own folder, in the configured one.
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  target_compile_definitions(host PRIVATE HOST_LOCALE_DIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
  add_custom_target(catalogs DEPENDS ${CATALOGS})
  add_dependencies(physmem catalogs)
endif()
