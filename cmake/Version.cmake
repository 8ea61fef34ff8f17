# The version record: kept in one place and written into the program and the desktop entry.
set(VORLANTA_PRODUCT_NAME "Vorlanta v1.01")
set(VORLANTA_FILE_DESCRIPTION "Quenmoor")
set(VORLANTA_FILE_VERSION "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorlanta.desktop.in ${CMAKE_BINARY_DIR}/vorlanta.desktop @ONLY)
