# SPDX-License-Identifier: MIT
# The first install step, included before every other install rule: it finds the folders that
# the install is about to create (see FindCreatedFolders.cmake). Install.cmake, included after
# every other rule, writes them with the installed files into the manifest.
# The program writes its page beside its executable, which then lies in a folder of its own; in a
# build whose page goes into the user's folder it lies in bin.
if(VORLANTA_PAGE_IN_USER_FOLDER)
  set(VORLANTA_PROGRAM_DIR bin)
else()
  set(VORLANTA_PROGRAM_DIR lib/vorlanta)
endif()
# The manifest serves `make uninstall`; a package has its package manager's list instead.
option(VORLANTA_INSTALL_MANIFEST "Write the install manifest that make uninstall reads" ON)
install(CODE "
  set(VORLANTA_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
  set(VORLANTA_PROGRAM_DIR \"${VORLANTA_PROGRAM_DIR}\")
  set(VORLANTA_WRITE_MANIFEST ${VORLANTA_INSTALL_MANIFEST})
  set(VORLANTA_MANIFEST \"${VORLANTA_PROGRAM_DIR}/install_manifest.txt\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/FindCreatedFolders.cmake)
