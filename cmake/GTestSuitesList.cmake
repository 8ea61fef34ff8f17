# SPDX-License-Identifier: MIT
# Run after a GoogleTest executable is built (see GTestSuites.cmake): writes OUTPUT, a ctest file
# with one test per suite that EXECUTABLE lists, each named PREFIX.Suite, and their names in the
# variable LIST_VARIABLE.
execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# A suite's line starts in the first column and ends in a full stop, before any comment on its
# type parameter ("Suite.  # TypeParam = int"); its cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "set(${LIST_VARIABLE} \"\")\n")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND content
      "add_test([==[${PREFIX}.${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "list(APPEND ${LIST_VARIABLE} [==[${PREFIX}.${suite}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE ${OUTPUT} "${content}")
