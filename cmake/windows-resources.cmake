# The Windows resources of physmem.exe: icon, version information and
# manifest, from startup/. The version comes from project(), the copyright
# line from LICENSE, and the icon is rendered from startup/physmem.svg.
enable_language(RC)

set(PHYSMEM_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE PHYSMEM_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
# The company is the copyright holder: the line without "Copyright (c) YEAR".
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" PHYSMEM_COPYRIGHT_HOLDER "${PHYSMEM_COPYRIGHT}")
if(PHYSMEM_COPYRIGHT_HOLDER STREQUAL PHYSMEM_COPYRIGHT)
  message(FATAL_ERROR "LICENSE: no holder in '${PHYSMEM_COPYRIGHT}'")
endif()
set(PHYSMEM_MANIFEST ${PROJECT_BINARY_DIR}/physmem.manifest)
set(PHYSMEM_ICON ${PROJECT_BINARY_DIR}/physmem.ico)
configure_file(startup/physmem.manifest.in ${PHYSMEM_MANIFEST} @ONLY)
configure_file(startup/physmem.rc.in ${PROJECT_BINARY_DIR}/physmem.rc @ONLY)

# The small sizes as bitmaps, which every Windows reads; 256 pixels as PNG,
# which Vista and later read and XP passes over.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_pngs)
foreach(size 16 24 32 48 256)
  set(png ${PROJECT_BINARY_DIR}/icon/physmem-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/startup/physmem.svg
    DEPENDS startup/physmem.svg VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
list(POP_BACK icon_pngs large)
add_custom_command(OUTPUT ${PHYSMEM_ICON}
  COMMAND ${ICOTOOL} -c -o ${PHYSMEM_ICON} ${icon_pngs} -r ${large}
  DEPENDS ${icon_pngs} ${large} VERBATIM)

target_sources(physmem PRIVATE ${PROJECT_BINARY_DIR}/physmem.rc)
set_source_files_properties(${PROJECT_BINARY_DIR}/physmem.rc PROPERTIES
  OBJECT_DEPENDS "${PHYSMEM_ICON};${PHYSMEM_MANIFEST}")
