# SPDX-License-Identifier: MIT
# The version record, written into the program (generated/version.h), the desktop entry and the
# AppStream file. The product name is the name the tool goes by, "v1.01" included, as its window's
# title gives it; it is not made from the project's version. The file version is the project's
# version (1.0.0.0, in the top CMakeLists.txt). Nothing ties the two together: a new release sets
# both.
set(VORLANTA_PRODUCT_NAME "Vorlanta v1.01")
set(VORLANTA_FILE_DESCRIPTION "Quenmoor")
set(VORLANTA_FILE_VERSION "${PROJECT_VERSION}")
# The program's plain name: the desktop's name for it, and the class of its windows, which the
# desktop entry names so that the desktop ties the windows to the entry.
set(VORLANTA_NAME "Vorlanta")
# The day this version was released, as its AppStream release says.
set(VORLANTA_RELEASE_DATE "2026-12-21")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorlanta.desktop.in ${CMAKE_BINARY_DIR}/vorlanta.desktop @ONLY)
