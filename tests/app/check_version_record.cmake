# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the written version record (RC) against the project version (VERSION,
# four numbers): the numeric file and product versions and the FileVersion text
# carry it, the ProductVersion text stays "1.0.0.0", and no placeholder is left.
file(READ "${RC}" rc)
string(REPLACE "." "," numeric "${VERSION}")
set(expected
  "\nFILEVERSION ${numeric}\n"
  "\nPRODUCTVERSION ${numeric}\n"
  "VALUE \"FileVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductVersion\", \"1.0.0.0\"\n"
  "VALUE \"Translation\", 0x0407, 1252\n")
set(failed FALSE)
foreach(line IN LISTS expected)
  string(FIND "${rc}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "missing from ${RC}: ${line}")
    set(failed TRUE)
  endif()
endforeach()
if(rc MATCHES "@[A-Z_]+@")
  message(SEND_ERROR "a placeholder is left in ${RC}: ${CMAKE_MATCH_0}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the version record does not match version ${VERSION}")
endif()
