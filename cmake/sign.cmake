# Signs PROGRAM in place (see signing.cmake), keeping the file as linked as
# UNSIGNED. A signing that fails removes PROGRAM: the next build then links
# and signs it again, rather than taking an unsigned file for done.
get_filename_component(folder ${UNSIGNED} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${PROGRAM} ${UNSIGNED})
# The SHA-1 signature gets the Authenticode timestamp (-t), the only kind XP
# and Vista read: with none they hold it valid only until the certificate
# expires. The SHA-256 one gets an RFC 3161 timestamp (-ts).
if(TIMESTAMP_URL)
  set(when_sha1 -t ${AUTHENTICODE_TIMESTAMP_URL})
  set(when_sha256 -ts ${TIMESTAMP_URL})
else()
  set(when_sha1 -time ${TIME})
  set(when_sha256 -time ${TIME})
endif()
set(described -n ${NAME})
if(URL)
  list(APPEND described -i ${URL})
endif()
# Two signatures: SHA-1 first, the one XP and Vista read, since they cannot
# check a SHA-256 file digest; then SHA-256, nested in the first, for the
# systems that can.
set(signing ${UNSIGNED})
set(nesting "")
foreach(digest sha1 sha256)
  execute_process(
    COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h ${digest} ${nesting} ${described} ${when_${digest}}
            -in ${signing} -out ${PROGRAM}.${digest}
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    file(REMOVE ${PROGRAM} ${PROGRAM}.sha1 ${PROGRAM}.sha256)
    message(FATAL_ERROR "osslsigncode could not sign ${PROGRAM} (${digest}):\n${said}")
  endif()
  set(signing ${PROGRAM}.${digest})
  set(nesting -nest)
endforeach()
file(REMOVE ${PROGRAM}.sha1)
file(RENAME ${PROGRAM}.sha256 ${PROGRAM})
# osslsigncode makes its file without the execute bits the link gave.
file(CHMOD ${PROGRAM} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
