# One CTest entry per GoogleTest suite instead of one per case: the cases of a
# suite run one after the other in one process, which pays the program's start
# once per suite. Between cases the test program's own listener puts back what
# a new process would begin with (tests/support/test_main.cpp: fresh folders,
# the preference store, the clock and the zone). A failed case is named in the
# entry's output by GoogleTest ("[  FAILED  ] Suite.case"), and
# `orvane_tests --gtest_filter=Suite.case` runs it alone.
#
# orvane_gtest_suites(<target>
#   PREFIX <prefix>            entries are named <prefix><Suite>
#   [FILTER <gtest filter>]    the cases to run (all by default)
#   [EXTRA_ARGS <args>...]     given to each run after the filter
#   [PROPERTIES <prop> <value>...])
#
# The cases are listed when ctest runs (as gtest_discover_tests' PRE_TEST
# mode does), again only after the program changed.
function(orvane_gtest_suites target)
  cmake_parse_arguments(arg "" "PREFIX;FILTER" "EXTRA_ARGS;PROPERTIES" ${ARGN})
  if(NOT arg_FILTER)
    set(arg_FILTER "*")
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${arg_PREFIX}" id)
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${id}_suites.cmake")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${id}_suites_list.cmake")
  # Each argument in a bracket argument, so that none is split or expanded.
  set(extra "")
  foreach(a IN LISTS arg_EXTRA_ARGS)
    string(APPEND extra " [==[${a}]==]")
  endforeach()
  set(props "")
  foreach(p IN LISTS arg_PROPERTIES)
    string(APPEND props " [==[${p}]==]")
  endforeach()
  file(GENERATE OUTPUT "${ctest_file}" CONTENT
"set(ORVANE_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(ORVANE_SUITES_PREFIX [==[${arg_PREFIX}]==])
set(ORVANE_SUITES_FILTER [==[${arg_FILTER}]==])
set(ORVANE_SUITES_EXTRA_ARGS${extra})
set(ORVANE_SUITES_PROPERTIES${props})
set(ORVANE_SUITES_LIST_FILE [==[${list_file}]==])
include([==[${PROJECT_SOURCE_DIR}/tests/gtest_suites_add.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()
