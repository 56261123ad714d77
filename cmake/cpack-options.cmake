# Read by cpack for each package it makes. The zip holds its files at its
# root; the source tarball, made by the same build, under physmem-VERSION/ as
# any source tarball, where the Windows build's options would leave it bare.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
