# Read by cpack for each package it makes. The zip holds its files at its
# top, where Explorer's "Extract All..." makes their folder itself; the source
# tarball keeps them in physmem-VERSION/, as cmake -S physmem-VERSION expects.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
