# Writes SHA256SUMS in FOLDER for FILES (names in FOLDER), in the format
# sha256sum -c reads: the digest, two spaces, the name. Its lines end in CR LF,
# which sha256sum -c accepts and Notepad needs (before Windows 10 1809 it
# shows a file of bare line feeds as one line).
#   cmake -DFOLDER=... -DFILES="a;b" -P checksums.cmake
set(sums "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${FOLDER}/${file})
    message(FATAL_ERROR "${FOLDER}/${file} is missing: no checksum for it")
  endif()
  file(SHA256 ${FOLDER}/${file} digest)
  string(APPEND sums "${digest}  ${file}\r\n")
endforeach()
file(WRITE ${FOLDER}/SHA256SUMS "${sums}")
