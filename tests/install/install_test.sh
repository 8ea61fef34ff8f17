#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build as `make install` does (stripped) into a fresh prefix whose name holds a
# space, and checks what landed where: the desktop entry and the AppStream file pass their
# validators and name the installed program, the icons have their sizes, the executables are
# stripped while the build's are not, the program started through its link writes its page file in
# its own folder and its window's class is the one the entry names; then that a second install
# over the first and one uninstall take everything away again. Then stages an install as packagers
# do (DESTDIR, prefix /usr) into a tree that already holds some folders: the manifest and the link
# give the final paths, and the uninstall from the stage removes every file and the folders the
# install created, and keeps those that were there before.
# Arguments: the build folder, the source folder, and whether the window program is built (ON/OFF).
set -euo pipefail
build="$1"
source="$2"
gui="$3"

# The window's class is read from an X server of the test's own.
if [ "$gui" = ON ] && [ -z "${VORLANTA_INSTALL_TEST_X:-}" ]; then
  VORLANTA_INSTALL_TEST_X=1 exec python3 "$source/scripts/with-x-server" bash "$0" "$@"
fi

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
install_into() {  # PREFIX [DESTDIR]: the install as `make install` runs it
  DESTDIR="${2:-}" cmake --install "$build" --prefix "$1" --strip >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    exit 1
  }
}
# The section table is read whole before it is searched: under pipefail, `grep -q` leaving at its
# first match would make readelf's SIGPIPE fail the check now and then.
has_section() {
  local sections
  sections="$(readelf -S -W "$1")"
  [[ "$sections" == *" $2 "* ]]
}
# The folders under a tree, one a line, sorted.
folders_under() { find "$1" -mindepth 1 -type d | LC_ALL=C sort; }
# The lines of a manifest that name files, and those that name folders (ending in a slash).
listed_files() { grep -v '/$' "$1" | LC_ALL=C sort; }
listed_folders() { grep '/$' "$1" | sed 's|/$||' | LC_ALL=C sort; }

icon_sizes=(16 24 32 48 64 128 256)
appstream_id=org.example.vorlanta

install_into "$prefix"

expect_file bin/vorlanta-markup
expect_file share/man/man1/vorlanta-markup.1
[ -x "$prefix/bin/vorlanta-markup" ] || fail "bin/vorlanta-markup is not executable"
got="$(printf 'a b\nc' | "$prefix/bin/vorlanta-markup" --colour '#FF0000')"
want='<TABLE style="FILTER: glow(color=255, strength=1)" width=287>a&nbsp;b</P>c<TBODY></TBODY></TABLE>'
[ "$got" = "$want" ] || fail "the installed vorlanta-markup printed: $got"

# Installed executables carry neither debugging information nor a symbol table; the build's
# keep their symbols for development.
executables=(bin/vorlanta-markup)
[ "$gui" = ON ] && executables+=(lib/vorlanta/vorlanta)
for executable in "${executables[@]}"; do
  for section in .debug_info .symtab; do
    ! has_section "$prefix/$executable" "$section" || fail "the installed $executable has $section"
  done
done
has_section "$build/cli/vorlanta-markup" .symtab || fail "the build's vorlanta-markup was stripped"

if [ "$gui" = ON ]; then
  expect_file lib/vorlanta/vorlanta
  expect_file share/man/man1/vorlanta.1
  [ -x "$prefix/lib/vorlanta/vorlanta" ] || fail "lib/vorlanta/vorlanta is not executable"
  [ "$(readlink "$prefix/bin/vorlanta")" = ../lib/vorlanta/vorlanta ] ||
    fail "bin/vorlanta is no link to ../lib/vorlanta/vorlanta"
  has_section "$build/vorlanta" .symtab || fail "the build's vorlanta was stripped"

  entry="$prefix/share/applications/vorlanta.desktop"
  expect_file share/applications/vorlanta.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  exec_line="$(grep '^Exec=' "$entry")"
  [ "$exec_line" = "Exec=\"$prefix/lib/vorlanta/vorlanta\"" ] || fail "the entry says $exec_line"
  # The entry's lines as a menu reads them: the name alone, what the program is and does in
  # English and Chinese, and the words a menu search finds it by.
  for line in 'Icon=vorlanta' 'Name=Vorlanta' 'Name[zh_CN]=Vorlanta' \
    'GenericName=Glow text generator' 'GenericName[zh_CN]=发光文字生成器' \
    'Comment=Turn a text into glowing HTML, copy the code and preview it' \
    'Comment[zh_CN]=把文字做成发光效果的网页代码，一键复制，即时预览'; do
    grep -qxF "$line" "$entry" || fail "the entry has no line $line"
  done
  for key in Keywords 'Keywords[zh_CN]'; do
    keywords="$(grep -F "$key=" "$entry" | head -n 1)"
    keywords=";${keywords#*=}"
    for word in glow HTML CSS 发光 文字; do
      [[ "$keywords" == *";$word;"* ]] || fail "the entry's $key lack $word: $keywords"
    done
  done

  metainfo="$prefix/share/metainfo/$appstream_id.metainfo.xml"
  expect_file "share/metainfo/$appstream_id.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refuses the AppStream file: $(cat "$work/appstream.log")"
  # The tree as a whole: the AppStream file's launchable is the installed desktop entry.
  appstreamcli validate-tree --no-net "$prefix" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refuses the installed tree: $(cat "$work/appstream.log")"
  for part in '<project_license>MIT</project_license>' '<release version="1.0.0.0" date="' \
    '<image type="source" width="364" height="476">https://'; do
    grep -qF "$part" "$metainfo" || fail "the AppStream file has no $part"
  done

  for size in "${icon_sizes[@]}"; do
    icon="share/icons/hicolor/${size}x${size}/apps/vorlanta.png"
    expect_file "$icon"
    [ "$(identify -format '%wx%h' "$prefix/$icon")" = "${size}x${size}" ] ||
      fail "$icon is not ${size}x${size}"
  done
  expect_file share/icons/hicolor/scalable/apps/vorlanta.svg

  # Started through the link, the program finds its own folder and writes the page there; its
  # window's class, as the X server has it, is the one the entry names.
  page="$prefix/lib/vorlanta/演示.htm"
  XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$prefix/bin/vorlanta" >"$work/program.log" 2>&1 &
  program_pid=$!
  window=""
  for _ in $(seq 1200); do  # up to two minutes on a loaded machine
    [ -n "$window" ] || window="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null |
                                   head -n 1)" || true
    [ -s "$page" ] && [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  blurb=$'\r\n Vorlanta是一款新手站长必备的实用的工具\r\n 它可以使你避免为了要找某种文字颜色代码而无从下手。\r\n\r\n'
  if [ "$(iconv -f GB18030 -t UTF-8 "$page" 2>/dev/null | od -An -tx1)" != "$(printf '%s' "$blurb" | od -An -tx1)" ]; then
    fail "the program started through bin/vorlanta wrote no page with the blurb beside itself"
    cat "$work/program.log" >&2
  fi
  wm_class="$([ -z "$window" ] || xprop -id "$window" WM_CLASS)"
  startup_class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
  [ "$wm_class" = "WM_CLASS(STRING) = \"vorlanta\", \"$startup_class\"" ] ||
    fail "the entry's StartupWMClass is '$startup_class'; the window has ${wm_class:-no window}"
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  [ ! -e "$prefix/bin/演示.htm" ] || fail "the page landed beside the link"
fi

# The manifest lists exactly the files that are there (the page file is the program's own), and
# the folders the install created: here all of them, the prefix too.
manifest="$prefix/lib/vorlanta/install_manifest.txt"
expect_file lib/vorlanta/install_manifest.txt
diff <(listed_files "$manifest") <(find "$prefix" -not -type d -not -name '演示.htm' | LC_ALL=C sort) ||
  fail "the manifest and the installed files differ"
diff <(listed_folders "$manifest") <(printf '%s\n' "$prefix"; folders_under "$prefix") ||
  fail "the manifest and the folders the install created differ"

# A second install over the first, and one uninstall takes all away, the prefix included.
install_into "$prefix"
"$source/scripts/uninstall.sh" "$prefix" >"$work/uninstall.log"
[ ! -e "$prefix" ] || fail "the uninstall left: $(find "$prefix")"

# A staged install, as a package build makes it, into a tree that holds some of the folders
# already, one of them with a file of another package.
stage="$work/stage"
mkdir -p "$stage/usr/bin" "$stage/usr/share/icons/hicolor/48x48/apps" "$stage/usr/share/man"
echo other >"$stage/usr/bin/other"
folders_under "$stage" >"$work/folders-before"
install_into /usr "$stage/"
manifest="$stage/usr/lib/vorlanta/install_manifest.txt"
[ -f "$manifest" ] || fail "the staged install wrote no manifest"
diff <(listed_files "$manifest") \
  <(find "$stage" -not -type d -not -path "$stage/usr/bin/other" | sed "s|^$stage||" | LC_ALL=C sort) ||
  fail "the staged manifest does not list the final paths of the staged files"
diff <(listed_folders "$manifest") \
  <(folders_under "$stage" | LC_ALL=C comm -13 "$work/folders-before" - | sed "s|^$stage||") ||
  fail "the staged manifest does not list the final paths of the folders the install created"
if [ "$gui" = ON ]; then
  [ "$(readlink "$stage/usr/bin/vorlanta")" = ../lib/vorlanta/vorlanta ] ||
    fail "the staged bin/vorlanta points to $(readlink "$stage/usr/bin/vorlanta")"
  grep -qx 'Exec=/usr/lib/vorlanta/vorlanta' "$stage/usr/share/applications/vorlanta.desktop" ||
    fail "the staged entry says $(grep '^Exec=' "$stage/usr/share/applications/vorlanta.desktop")"
  appstreamcli validate-tree --no-net "$stage" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli refuses the staged tree: $(cat "$work/appstream.log")"
fi
! grep -rlF "$stage" "$stage" >"$work/naming-stage" ||
  fail "installed files name the stage: $(cat "$work/naming-stage")"

DESTDIR="$stage" "$source/scripts/uninstall.sh" /usr >"$work/uninstall.log"
left="$(find "$stage" -not -type d -not -path "$stage/usr/bin/other")"
[ -z "$left" ] || fail "the uninstall from the stage left: $left"
[ -f "$stage/usr/bin/other" ] || fail "the uninstall from the stage removed another package's file"
diff "$work/folders-before" <(folders_under "$stage") ||
  fail "the uninstall from the stage did not leave exactly the folders that were there before"

[ "$failures" -eq 0 ] && echo "install and uninstall: all checks passed"
exit "$failures"
