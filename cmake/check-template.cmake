# Compares the template extracted from the sources ($EXTRACTED) with the one
# kept in po/ ($KEPT), leaving the creation date and the bug address (the
# builder's PHYSMEM_BUG_ADDRESS) aside. When their texts differ it fails, or
# with UPDATE set replaces the kept one, so that a new date alone never
# changes po/.
foreach(name EXTRACTED KEPT)
  file(READ ${${name}} text)
  string(REGEX REPLACE "\"(POT-Creation-Date|Report-Msgid-Bugs-To): [^\"]*\"\n" "" ${name}_TEXT "${text}")
endforeach()
if(EXTRACTED_TEXT STREQUAL KEPT_TEXT)
  return()
endif()
if(UPDATE)
  file(COPY_FILE ${EXTRACTED} ${KEPT})
else()
  message(FATAL_ERROR "${KEPT} does not match the texts in the sources: build the target "
                      "update-po, translate what it marks in the catalogs, and commit po/")
endif()
