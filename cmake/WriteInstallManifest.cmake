# SPDX-License-Identifier: MIT
# Runs at install time after everything else is installed. Writes the manifest into the program's
# folder: the final path of every installed file, as the system will see it once a staged install
# (DESTDIR) is moved into place, then the folders the install created, each ending in a slash,
# deepest first, and last the manifest itself. The uninstall removes exactly what it lists.
set(final_manifest "${CMAKE_INSTALL_PREFIX}/${VORLANTA_MANIFEST}")
set(manifest "${VORLANTA_DESTDIR}${final_manifest}")
message(STATUS "Installing: ${manifest}")

set(files "")
string(LENGTH "${VORLANTA_DESTDIR}" staging_length)
foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(NOT VORLANTA_DESTDIR STREQUAL "")
    string(SUBSTRING "${path}" 0 ${staging_length} head)
    if(head STREQUAL VORLANTA_DESTDIR)
      string(SUBSTRING "${path}" ${staging_length} -1 path)
    endif()
  endif()
  if(NOT path STREQUAL final_manifest)
    list(APPEND files "${path}")
  endif()
endforeach()
list(REMOVE_DUPLICATES files)
set(folders ${VORLANTA_CREATED_FOLDERS})
list(SORT folders ORDER DESCENDING)  # a folder's own folders sort after it, so come first here

list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${manifest}")
list(JOIN files "\n" listed_files)
list(JOIN folders "\n" listed_folders)
set(text "")
foreach(part IN ITEMS "${listed_files}" "${listed_folders}" "${final_manifest}")
  if(NOT part STREQUAL "")
    string(APPEND text "${part}\n")
  endif()
endforeach()
file(WRITE "${manifest}" "${text}")
