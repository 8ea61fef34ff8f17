# SPDX-License-Identifier: MIT
# The first install step, included before every other install rule: it finds the folders that
# the install is about to create (see FindCreatedFolders.cmake). Install.cmake, included after
# every other rule, writes them with the installed files into the manifest.
set(VORLANTA_PROGRAM_DIR lib/vorlanta)
install(CODE "
  set(VORLANTA_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
  set(VORLANTA_MANIFEST \"${VORLANTA_PROGRAM_DIR}/install_manifest.txt\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/FindCreatedFolders.cmake)
