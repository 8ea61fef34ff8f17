# SPDX-License-Identifier: MIT
# The hardening that Debian builds its packages with (dpkg-buildflags with hardening=+all, and the
# control-flow and stack-clash protection that hardening-check asks for as well): a stack
# protector, the checked forms of the C library's string and memory calls, format strings that
# cannot be made to write, and relocations that are read-only and bound at start. The
# executables are position-independent already, as the compiler builds them by default. The
# package build takes the same flags from dpkg-buildflags and turns this off; so do the sanitizer
# and fuzzing builds, whose run-time checks stand in for these.
option(VORLANTA_HARDENING "Build with the compiler's and the linker's hardening flags" ON)

if(VORLANTA_HARDENING AND NOT VORLANTA_SANITIZE AND NOT VORLANTA_FUZZ)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat
                      -Werror=format-security)
  # The checked calls need the optimiser; a build without it would only warn that they are off.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
