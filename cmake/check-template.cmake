# Fails when the template extracted from the sources ($EXTRACTED) holds other
# texts than the one kept in po/ ($KEPT). Only the creation date may differ.
foreach(name EXTRACTED KEPT)
  file(READ ${${name}} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" ${name}_TEXT "${text}")
endforeach()
if(NOT EXTRACTED_TEXT STREQUAL KEPT_TEXT)
  message(FATAL_ERROR "${KEPT} does not match the texts in the sources: build the target "
                      "update-po, translate what it marks in the catalogs, and commit po/")
endif()
