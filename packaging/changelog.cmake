# Writes the Debian changelog of this version and the manual page, each
# compressed without a time stamp, into OUTPUT_DIR:
#   cmake -DVERSION=... -DSOURCE_DIR=... -DOUTPUT_DIR=... -P changelog.cmake
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
file(WRITE "${OUTPUT_DIR}/changelog" "orvane (${VERSION}) stable; urgency=medium

  * Release ${VERSION}.

 -- Orvane <support@orvane.example>  Sat, 19 Dec 2026 12:00:00 +0000
")
set(ORVANE_VERSION "${VERSION}")
configure_file("${SOURCE_DIR}/orvane.1" "${OUTPUT_DIR}/orvane.1" @ONLY)
foreach(name changelog orvane.1)
  execute_process(COMMAND gzip -9nf "${OUTPUT_DIR}/${name}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${name} failed: ${rc}")
  endif()
endforeach()
