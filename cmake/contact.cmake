# Where users find the project and report its bugs, given by whoever makes a
# release:
#   -DPHYSMEM_HOMEPAGE_URL=https://... -DPHYSMEM_BUG_ADDRESS=...
# The signature (the home page), the version information, the Windows README
# and the manual page all say what is given here, and the template of the
# translations names the bug address. Left empty, as by default, they name
# no address at all rather than a made-up one.
set(PHYSMEM_HOMEPAGE_URL "" CACHE STRING "The project's home page, shown to users; empty: none")
set(PHYSMEM_BUG_ADDRESS "" CACHE STRING "Where users report bugs (a web or mail address); empty: none")

set(report_what "with what the box or the line said and the exit status")

# README.txt of the Windows zip.
if(PHYSMEM_BUG_ADDRESS)
  set(PHYSMEM_README_CONTACT "Report a bug to ${PHYSMEM_BUG_ADDRESS},\n${report_what}.")
else()
  set(PHYSMEM_README_CONTACT "Report a bug to whoever gave you this copy of physmem, with what the box\nor the line said and the exit status.")
endif()
if(PHYSMEM_HOMEPAGE_URL)
  string(APPEND PHYSMEM_README_CONTACT "\nphysmem's home page: ${PHYSMEM_HOMEPAGE_URL}")
endif()
# configure_file gives only the template's own lines Windows line ends.
string(REPLACE "\n" "\r\n" PHYSMEM_README_CONTACT "${PHYSMEM_README_CONTACT}")

# The manual page's REPORTING BUGS, in roff: a hyphen there is \-.
string(REPLACE "-" "\\-" man_bugs "${PHYSMEM_BUG_ADDRESS}")
string(REPLACE "-" "\\-" man_home "${PHYSMEM_HOMEPAGE_URL}")
if(PHYSMEM_BUG_ADDRESS)
  set(PHYSMEM_MAN_CONTACT "Report bugs to\n.IR \"${man_bugs}\" ,\n${report_what}.")
else()
  set(PHYSMEM_MAN_CONTACT "Report bugs to whoever provided this copy of physmem (on Debian, with\n.BR reportbug (1)),\n${report_what}.")
endif()
if(PHYSMEM_HOMEPAGE_URL)
  string(APPEND PHYSMEM_MAN_CONTACT "\nphysmem's home page is\n.IR \"${man_home}\" .")
endif()

# The version information's Comments: the line Explorer lists with the other
# version strings. A quote is doubled in a resource script's string.
set(contact "")
if(PHYSMEM_HOMEPAGE_URL)
  list(APPEND contact "home page ${PHYSMEM_HOMEPAGE_URL}")
endif()
if(PHYSMEM_BUG_ADDRESS)
  list(APPEND contact "bugs to ${PHYSMEM_BUG_ADDRESS}")
endif()
set(PHYSMEM_RC_COMMENTS "")
if(contact)
  list(JOIN contact "; " contact)
  string(REPLACE "\"" "\"\"" contact "${contact}")
  set(PHYSMEM_RC_COMMENTS "VALUE \"Comments\", \"physmem: ${contact}\"")
endif()
