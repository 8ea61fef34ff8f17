# SPDX-License-Identifier: MIT
# Installs the desktop entry with Exec and TryExec naming the installed executable by its full
# path, quoted and escaped as desktop entries want when the path holds more than plain characters.
# Runs at install time, when the prefix is known; VORLANTA_DESKTOP_ENTRY is the configured entry.
set(program "${CMAKE_INSTALL_PREFIX}/${VORLANTA_PROGRAM_DIR}/vorlanta")

# A plain string value: a backslash is written twice.
string(REPLACE "\\" "\\\\" try_exec "${program}")

if(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(exec "${program}")
else()
  # Inside the quotes of an Exec argument a backslash, double quote, backquote and dollar sign
  # take a backslash; then the string rule doubles every backslash again. A percent sign is
  # written twice, or it would be read as a field code.
  string(REPLACE "\\" "\\\\" exec "${program}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${VORLANTA_DESKTOP_ENTRY}" entry)
# The regular expression marks the line; the plain replace, which reads no backslash escapes,
# writes it.
string(REGEX REPLACE "\nExec=[^\n]*" "\n@EXEC_LINES@" entry "${entry}")
string(REPLACE "@EXEC_LINES@" "TryExec=${try_exec}\nExec=${exec}" entry "${entry}")
get_filename_component(build_dir "${VORLANTA_DESKTOP_ENTRY}" DIRECTORY)
set(staged "${build_dir}/install/vorlanta.desktop")
file(WRITE "${staged}" "${entry}")
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
