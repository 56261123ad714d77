# Writes SHA256SUMS in FOLDER for FILES (names in FOLDER), in the format
# sha256sum -c reads: the digest, two spaces, the name.
#   cmake -DFOLDER=... -DFILES="a;b" -P checksums.cmake
set(sums "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "${FOLDER}/${file} is missing: no checksum for it")
  endif()
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND sums "${digest}  ${file}\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS "${sums}")
