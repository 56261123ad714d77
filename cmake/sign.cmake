# Signs PROGRAM in place (see signing.cmake), keeping the file as linked as
# UNSIGNED. A signing that fails removes PROGRAM: the next build then links
# and signs it again, rather than taking an unsigned file for done.
get_filename_component(folder ${UNSIGNED} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${PROGRAM} ${UNSIGNED})
if(TIMESTAMP_URL)
  set(when -ts ${TIMESTAMP_URL})
else()
  set(when -time ${TIME})
endif()
execute_process(
  COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h sha256 -n ${NAME} -i ${URL} ${when}
          -in ${UNSIGNED} -out ${PROGRAM}.signed
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  file(REMOVE ${PROGRAM} ${PROGRAM}.signed)
  message(FATAL_ERROR "osslsigncode could not sign ${PROGRAM}:\n${said}")
endif()
file(RENAME ${PROGRAM}.signed ${PROGRAM})
# osslsigncode makes its file without the execute bits the link gave.
file(CHMOD ${PROGRAM} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
