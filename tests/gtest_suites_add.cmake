# Run by ctest (see tests/gtest_suites.cmake): lists the program's cases that
# the filter selects and adds one entry per suite, which runs exactly those
# cases of the suite. The list is made again only when the program is newer
# than it or the filter changed.

if(NOT EXISTS "${ORVANE_SUITES_EXE}")
  add_test("${ORVANE_SUITES_PREFIX}NOT_BUILT" "${ORVANE_SUITES_EXE}")
  return()
endif()

# The list names the filter it was made with: another filter makes it again.
set(ORVANE_SUITES_LISTED_FILTER "")
if(EXISTS "${ORVANE_SUITES_LIST_FILE}")
  include("${ORVANE_SUITES_LIST_FILE}")
endif()
if(NOT EXISTS "${ORVANE_SUITES_LIST_FILE}" OR "${ORVANE_SUITES_EXE}" IS_NEWER_THAN "${ORVANE_SUITES_LIST_FILE}"
   OR NOT ORVANE_SUITES_LISTED_FILTER STREQUAL ORVANE_SUITES_FILTER)
  execute_process(
    COMMAND "${ORVANE_SUITES_EXE}" --gtest_list_tests "--gtest_filter=${ORVANE_SUITES_FILTER}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_error
    RESULT_VARIABLE listing_result
    TIMEOUT 60)
  if(NOT listing_result EQUAL 0)
    add_test("${ORVANE_SUITES_PREFIX}LISTING_FAILED" "${ORVANE_SUITES_EXE}" --gtest_list_tests)
    message(WARNING "listing the cases of ${ORVANE_SUITES_EXE} failed: ${listing_error}")
    return()
  endif()
  # "Suite." (or "Prefix/Suite.  # TypeParam = ...") heads the cases below it,
  # each "  case" (or "  case/0  # GetParam() = ...").
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      set(cases_${key} "")
    elseif(suite AND line MATCHES "^  ([^ #]+)")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      list(APPEND cases_${key} "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(out "")
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(JOIN cases_${key} ":" filter)
    string(APPEND out "list(APPEND ORVANE_SUITES [==[${suite}]==])\nset([==[ORVANE_SUITE_FILTER_${suite}]==] [==[${filter}]==])\n")
  endforeach()
  file(WRITE "${ORVANE_SUITES_LIST_FILE}"
    "set(ORVANE_SUITES_LISTED_FILTER [==[${ORVANE_SUITES_FILTER}]==])\nset(ORVANE_SUITES \"\")\n${out}")
endif()

include("${ORVANE_SUITES_LIST_FILE}")
foreach(suite IN LISTS ORVANE_SUITES)
  set(name "${ORVANE_SUITES_PREFIX}${suite}")
  add_test("${name}" "${ORVANE_SUITES_EXE}" "--gtest_filter=${ORVANE_SUITE_FILTER_${suite}}" ${ORVANE_SUITES_EXTRA_ARGS})
  if(ORVANE_SUITES_PROPERTIES)
    set_tests_properties("${name}" PROPERTIES ${ORVANE_SUITES_PROPERTIES})
  endif()
endforeach()
