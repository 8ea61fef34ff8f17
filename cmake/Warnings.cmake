# SPDX-License-Identifier: MIT
# One interface target carries the warning set; every target links it.
add_library(vorlanta_warnings INTERFACE)
target_compile_options(vorlanta_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wcast-align
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # designated initialisers leave the rest defaulted on purpose
  -Wno-missing-field-initializers)
if(VORLANTA_WERROR)
  target_compile_options(vorlanta_warnings INTERFACE -Werror)
endif()
