# Run by `cmake --install`: writes the desktop entry with the launcher's path
# under the prefix of this installation (the one --prefix gives, without
# DESTDIR). Set before: ZUB_DESKTOP_TEMPLATE, ZUB_DESKTOP_OUTPUT, ZUB_BINDIR.
if(IS_ABSOLUTE "${ZUB_BINDIR}")
  set(launcher "${ZUB_BINDIR}/zub")
else()
  set(launcher "${CMAKE_INSTALL_PREFIX}/${ZUB_BINDIR}/zub")
endif()
# Exec holds the path quoted: inside the quotes \ " ` $ take a backslash, a
# percent sign is doubled, and the value as a whole escapes its backslashes.
set(exec "${launcher}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(exec "\"${exec}\"")
string(REPLACE "\\" "\\\\" ZUB_DESKTOP_EXEC "${exec}")
configure_file("${ZUB_DESKTOP_TEMPLATE}" "${ZUB_DESKTOP_OUTPUT}" @ONLY)
