# SPDX-License-Identifier: MIT
# What `cmake --install` puts under the prefix. The program writes its page file beside its
# executable, so the executable lives in a folder of its own, <prefix>/lib/vorlanta, that the
# user can write, with a link to it in <prefix>/bin (in <prefix>/bin itself in a build whose page
# goes into the user's own folder). The desktop entry names the executable by its
# full path, so the menu finds it whether or not <prefix>/bin is on the PATH. Last comes the
# install manifest in the program's folder, from which the uninstall removes exactly what was
# installed. Include this file after every other install rule (and InstallFirst.cmake before
# them): the manifest lists what came before.
# Sets `out` to `text` written as XML character data.
function(xml_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(VORLANTA_GUI)
  install(TARGETS vorlanta RUNTIME DESTINATION ${VORLANTA_PROGRAM_DIR})
  # A relative link, so that it points to the program wherever the tree is staged or moved.
  if(NOT VORLANTA_PROGRAM_DIR STREQUAL "bin")
    install(CODE [[
      set(link "${VORLANTA_DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/vorlanta")
      message(STATUS "Installing: ${link}")
      file(MAKE_DIRECTORY "${VORLANTA_DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
      file(REMOVE "${link}")
      file(CREATE_LINK ../lib/vorlanta/vorlanta "${link}" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
    ]])
  endif()

  install(CODE "set(VORLANTA_DESKTOP_ENTRY \"${CMAKE_BINARY_DIR}/vorlanta.desktop\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)

  # The AppStream description that software centres show. Its screenshot is the picture of the
  # window in the README, as the project's web site serves it.
  set(VORLANTA_APPSTREAM_ID org.example.vorlanta)
  string(REGEX REPLACE "/+$" "" site "${VORLANTA_HOME_PAGE}")
  set(screenshot "${site}/docs/window.png")
  xml_text(VORLANTA_XML_HOME_PAGE "${VORLANTA_HOME_PAGE}")
  xml_text(VORLANTA_XML_SCREENSHOT "${screenshot}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/vorlanta.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/${VORLANTA_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${VORLANTA_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/vorlanta-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vorlanta.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/vorlanta.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

if(VORLANTA_INSTALL_MANIFEST)
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteInstallManifest.cmake)
endif()
