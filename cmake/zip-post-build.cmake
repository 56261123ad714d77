# Run by cpack once it has made its packages: the zip gets the same bytes
# wherever and whenever it is made (reproducible_zip.py).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    execute_process(COMMAND ${CPACK_PHYSMEM_PYTHON} ${CPACK_PHYSMEM_SOURCE_DIR}/cmake/reproducible_zip.py
                            ${package} ${CPACK_PHYSMEM_RELEASE_TIME}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "could not rewrite ${package} reproducibly")
    endif()
  endif()
endforeach()
