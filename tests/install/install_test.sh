#!/usr/bin/env bash
# Installs the build into a fresh prefix whose name holds a space, checks what landed where, that
# the desktop entry is valid and names the installed program, that the program started through its
# link writes its page file in its own folder, and that the uninstall takes everything away again.
# Arguments: the build folder, the source folder, and whether the window program is built (ON/OFF).
set -euo pipefail
build="$1"
source="$2"
gui="$3"

work="$(mktemp -d /tmp/vorlanta-install-XXXXXX)"
program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/pre fix"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_file() { [ -f "$prefix/$1" ] || fail "$1 was not installed"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  exit 1
}

expect_file bin/vorlanta-markup
expect_file share/man/man1/vorlanta-markup.1
[ -x "$prefix/bin/vorlanta-markup" ] || fail "bin/vorlanta-markup is not executable"
got="$(printf 'a b\nc' | "$prefix/bin/vorlanta-markup" --colour '#FF0000')"
want='<TABLE style="FILTER: glow(color=255, strength=1)" width=287>a&nbsp;b</P>c<TBODY></TBODY></TABLE>'
[ "$got" = "$want" ] || fail "the installed vorlanta-markup printed: $got"

if [ "$gui" = ON ]; then
  expect_file lib/vorlanta/vorlanta
  expect_file share/man/man1/vorlanta.1
  [ -x "$prefix/lib/vorlanta/vorlanta" ] || fail "lib/vorlanta/vorlanta is not executable"
  [ "$(readlink "$prefix/bin/vorlanta")" = ../lib/vorlanta/vorlanta ] ||
    fail "bin/vorlanta is no link to ../lib/vorlanta/vorlanta"

  entry="$prefix/share/applications/vorlanta.desktop"
  expect_file share/applications/vorlanta.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  exec_line="$(grep '^Exec=' "$entry")"
  [ "$exec_line" = "Exec=\"$prefix/lib/vorlanta/vorlanta\"" ] || fail "the entry says $exec_line"
  grep -qx 'Icon=vorlanta' "$entry" || fail "the entry names no vorlanta icon"
  grep -qx 'Name=Vorlanta v1.01' "$entry" || fail "the entry's name is not the product name"

  for size in 16 24 32 48; do
    icon="share/icons/hicolor/${size}x${size}/apps/vorlanta.png"
    expect_file "$icon"
    [ "$(identify -format '%wx%h' "$prefix/$icon")" = "${size}x${size}" ] ||
      fail "$icon is not ${size}x${size}"
  done
  expect_file share/icons/hicolor/scalable/apps/vorlanta.svg

  # Started through the link, the program finds its own folder and writes the page there.
  page="$prefix/lib/vorlanta/演示.htm"
  XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen "$prefix/bin/vorlanta" >"$work/program.log" 2>&1 &
  program_pid=$!
  for _ in $(seq 1200); do  # up to two minutes on a loaded machine
    [ -s "$page" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  blurb=$'\r\n Vorlanta是一款新手站长必备的实用的工具\r\n 它可以使你避免为了要找某种文字颜色代码而无从下手。\r\n\r\n'
  if [ "$(iconv -f GB18030 -t UTF-8 "$page" 2>/dev/null | od -An -tx1)" != "$(printf '%s' "$blurb" | od -An -tx1)" ]; then
    fail "the program started through bin/vorlanta wrote no page with the blurb beside itself"
    cat "$work/program.log" >&2
  fi
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  [ ! -e "$prefix/bin/演示.htm" ] || fail "the page landed beside the link"
fi

# The manifest lists exactly the files that are there (the page file is the program's own).
manifest="$prefix/lib/vorlanta/install_manifest.txt"
expect_file lib/vorlanta/install_manifest.txt
diff <(sort "$manifest") <(find "$prefix" -not -type d -not -name '演示.htm' | sort) ||
  fail "the manifest and the installed files differ"

"$source/scripts/uninstall.sh" "$prefix" >"$work/uninstall.log"
left="$(find "$prefix" -not -type d)"
[ -z "$left" ] || fail "the uninstall left: $left"
[ ! -e "$prefix/lib/vorlanta" ] || fail "the uninstall left the program's folder"

[ "$failures" -eq 0 ] && echo "install and uninstall: all checks passed"
exit "$failures"
