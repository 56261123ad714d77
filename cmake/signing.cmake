# An Authenticode signature on physmem.exe, made with osslsigncode when the
# builder names a certificate and its private key (both PEM):
#   -DPHYSMEM_SIGN_CERT=cert.pem -DPHYSMEM_SIGN_KEY=key.pem
#   [-DPHYSMEM_SIGN_TIMESTAMP_URL=http://timestamp.example/
#    [-DPHYSMEM_SIGN_AUTHENTICODE_TIMESTAMP_URL=http://timestamp.example/authenticode]]
# Every link is then signed in place, so the tests and the zip get the signed
# file; the file as linked is kept as unsigned/physmem.exe. Without a
# timestamp server the signing time is the release's, and two builds of the
# same sources with the same key give the same bytes. Without a certificate
# nothing here happens. docs/signing.md tells how a release is signed.
set(PHYSMEM_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM) for physmem.exe; empty: unsigned")
set(PHYSMEM_SIGN_KEY "" CACHE FILEPATH "Private key (PEM) of PHYSMEM_SIGN_CERT")
set(PHYSMEM_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the SHA-256 signature; empty: none")
set(PHYSMEM_SIGN_AUTHENTICODE_TIMESTAMP_URL "" CACHE STRING
    "Authenticode timestamp server for the SHA-1 signature, which XP reads; empty: PHYSMEM_SIGN_TIMESTAMP_URL")
if(PHYSMEM_SIGN_AUTHENTICODE_TIMESTAMP_URL)
  set(authenticode_timestamp_url ${PHYSMEM_SIGN_AUTHENTICODE_TIMESTAMP_URL})
else()
  set(authenticode_timestamp_url ${PHYSMEM_SIGN_TIMESTAMP_URL})
endif()
if(NOT PHYSMEM_SIGN_CERT AND NOT PHYSMEM_SIGN_KEY)
  # An unsigned/ left by an earlier signed configuration would no longer be
  # the program as linked.
  file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/unsigned)
  return()
endif()
foreach(file PHYSMEM_SIGN_CERT PHYSMEM_SIGN_KEY)
  if(NOT ${file} OR NOT EXISTS "${${file}}")
    message(FATAL_ERROR "${file} must name an existing file to sign physmem.exe: '${${file}}'")
  endif()
endforeach()
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
add_custom_command(TARGET physmem POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${OSSLSIGNCODE} -DPROGRAM=$<TARGET_FILE:physmem>
          -DUNSIGNED=$<TARGET_FILE_DIR:physmem>/unsigned/$<TARGET_FILE_NAME:physmem>
          -DCERT=${PHYSMEM_SIGN_CERT} -DKEY=${PHYSMEM_SIGN_KEY} -DTIMESTAMP_URL=${PHYSMEM_SIGN_TIMESTAMP_URL}
          -DAUTHENTICODE_TIMESTAMP_URL=${authenticode_timestamp_url}
          -DNAME=${PROJECT_NAME} -DURL=${PHYSMEM_HOMEPAGE_URL} -DTIME=${RELEASE_EPOCH}
          -P ${PROJECT_SOURCE_DIR}/cmake/sign.cmake
  COMMENT "Signing physmem.exe"
  VERBATIM)
