# SPDX-License-Identifier: MIT
# add_gtest_suites(TARGET PREFIX PROPERTIES name value ...)
#
# Registers a GoogleTest executable with ctest by suite: one test per suite, named PREFIX.Suite,
# that runs the executable once with --gtest_filter=Suite.*. Its cases then share one process,
# and one start of whatever the process starts once (the web engine, say), instead of one for
# each case. The suites are read from the built executable's --gtest_list_tests after each build,
# so a suite added later is registered without a change here. PROPERTIES are set on every one
# (a value holding a semicolon would be split: none here does).
function(add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "PROPERTIES")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "EXECUTABLE=$<TARGET_FILE:${target}>" -D "PREFIX=${arg_PREFIX}"
            -D "OUTPUT=${list_file}" -D "LIST_VARIABLE=${target}_suites"
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GTestSuitesList.cmake
    VERBATIM)
  set(properties "")
  foreach(word IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${word}]==]")
  endforeach()
  file(WRITE ${include_file}
    "if(EXISTS [==[${list_file}]==])\n"
    "  include([==[${list_file}]==])\n"
    "  set_tests_properties(\${${target}_suites} PROPERTIES${properties})\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
