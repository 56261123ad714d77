# The moment of the release, from the newest debian/changelog entry's
# signature line ("... Fri, 18 Dec 2026 10:00:00 +0000"), which packaging.cmake
# has read into `signed` and whose day it has made RELEASE_DATE. Sets
# RELEASE_EPOCH, that moment in seconds since 1970, and RELEASE_TIME, the
# same in UTC as "YYYY-MM-DD hh:mm:ss": the time of every file in the zip,
# and the signing time of a signature made without a timestamp server, so
# that neither depends on when or where the build ran.
if(NOT signed MATCHES " ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "debian/changelog: no time and zone in '${signed}'")
endif()
set(zone_sign ${CMAKE_MATCH_4})
set(parts ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} ${CMAKE_MATCH_6})
string(REPLACE "-" ";" date_parts "${RELEASE_DATE}")
list(APPEND parts ${date_parts})
# Without leading zeros, which math() would read as octal.
list(TRANSFORM parts REPLACE "^0+([0-9])" "\\1")
list(POP_FRONT parts hour minute second zone_hours zone_minutes y m d)
# Days since 1970-01-01 of a Gregorian date, the year counted from March so
# that a leap day ends it.
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468")
math(EXPR RELEASE_EPOCH "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second}
                         ${zone_sign} -1 * (${zone_hours} * 3600 + ${zone_minutes} * 60)")
# string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set. The
# builder's value is put back as it was, and an unset one unset: set and empty,
# it would reach the compilers, and clang refuses an empty SOURCE_DATE_EPOCH.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${RELEASE_EPOCH})
string(TIMESTAMP RELEASE_TIME "%Y-%m-%d %H:%M:%S" UTC)
if(DEFINED saved_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  unset(saved_epoch)
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
