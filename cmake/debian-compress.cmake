# Run by CPack on its staging tree: compresses the manual pages and the
# changelog as Debian expects them (gzip -9, no name or time stamp, so the
# package is reproducible). cmake --install leaves them plain.
file(GLOB_RECURSE files
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*.[1-9]"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/*/changelog")
foreach(file IN LISTS files)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
