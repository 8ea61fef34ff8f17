# SPDX-License-Identifier: MIT
# Runs at install time before anything is installed. Sets VORLANTA_DESTDIR, the staging folder
# that DESTDIR names without its trailing slashes (empty for a direct install), and
# VORLANTA_CREATED_FOLDERS, the final paths of the folders this install creates, each ending in
# a slash, so that the uninstall can take them away again when they are left empty.
#
# To know them before they exist, the install first runs once into an empty scratch folder, which
# lists what it installs; every folder on the way to those files that is missing under the real
# destination now is one the install creates. Folders that an earlier install's manifest in the
# same place lists as its own stay listed, so that installing twice and uninstalling once leaves
# nothing behind.
set(VORLANTA_DESTDIR "$ENV{DESTDIR}")
string(REGEX REPLACE "(.)/+$" "\\1" VORLANTA_DESTDIR "${VORLANTA_DESTDIR}")
set(VORLANTA_CREATED_FOLDERS "")
if(VORLANTA_INSTALL_LISTING OR NOT VORLANTA_WRITE_MANIFEST)  # the scratch run itself, or none
  return()
endif()

string(RANDOM LENGTH 8 tag)  # two installs from one build at once keep apart
set(scratch "${VORLANTA_BUILD_DIR}/install/listing-${tag}")
file(REMOVE_RECURSE "${scratch}")
set(arguments "-DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}" -DVORLANTA_INSTALL_LISTING=ON)
foreach(setting CMAKE_INSTALL_CONFIG_NAME CMAKE_INSTALL_COMPONENT)
  if(NOT "${${setting}}" STREQUAL "")
    list(APPEND arguments "-D${setting}=${${setting}}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${scratch}"
          ${CMAKE_COMMAND} ${arguments} -P "${VORLANTA_BUILD_DIR}/cmake_install.cmake"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The install into ${scratch}, which lists what the install creates, "
                      "failed:\n${output}")
endif()
file(STRINGS "${scratch}${CMAKE_INSTALL_PREFIX}/${VORLANTA_MANIFEST}" listed)
file(REMOVE_RECURSE "${scratch}")

foreach(path IN LISTS listed)
  get_filename_component(folder "${path}" DIRECTORY)
  while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/"
        AND NOT IS_DIRECTORY "${VORLANTA_DESTDIR}${folder}")
    list(APPEND VORLANTA_CREATED_FOLDERS "${folder}/")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()

set(earlier "${VORLANTA_DESTDIR}${CMAKE_INSTALL_PREFIX}/${VORLANTA_MANIFEST}")
if(EXISTS "${earlier}")
  file(STRINGS "${earlier}" earlier_lines)
  foreach(line IN LISTS earlier_lines)
    if(line MATCHES "/$" AND IS_DIRECTORY "${VORLANTA_DESTDIR}${line}")
      list(APPEND VORLANTA_CREATED_FOLDERS "${line}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES VORLANTA_CREATED_FOLDERS)
