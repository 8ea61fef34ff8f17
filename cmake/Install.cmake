# What `cmake --install` puts under the prefix. The program writes its page file beside its
# executable, so the executable lives in a folder of its own, <prefix>/lib/vorlanta, that the
# user can write, with a link to it in <prefix>/bin. The desktop entry names the executable by its
# full path, so the menu finds it whether or not <prefix>/bin is on the PATH. Last comes a copy of
# the install manifest in the program's folder, from which the uninstall removes exactly what was
# installed. Include this file after every other install rule: the manifest lists what came before.
set(VORLANTA_PROGRAM_DIR lib/vorlanta)

if(VORLANTA_GUI)
  install(TARGETS vorlanta RUNTIME DESTINATION ${VORLANTA_PROGRAM_DIR})
  install(CODE [[
    set(link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/vorlanta")
    message(STATUS "Installing: ${link}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
    file(REMOVE "${link}")
    file(CREATE_LINK ../lib/vorlanta/vorlanta "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
  ]])

  install(CODE "set(VORLANTA_DESKTOP_ENTRY \"${CMAKE_BINARY_DIR}/vorlanta.desktop\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)

  foreach(size 16 24 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/vorlanta-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vorlanta.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/vorlanta.svg
          DESTINATION share/icons/hicolor/scalable/apps)
endif()

install(CODE [[
  set(manifest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/vorlanta/install_manifest.txt")
  message(STATUS "Installing: ${manifest}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${manifest}")
  list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" listed)
  file(WRITE "${manifest}" "${listed}\n")
]])
