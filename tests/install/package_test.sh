#!/usr/bin/env bash
# The Debian package, made from the build folder with cpack: its control
# fields, lintian's verdict, then an installation into this very system with
# apt-get: the files and their places, the installed launcher started until
# the game's window shows, and the removal, after which none of the
# package's files is left. Needs root; the package is removed on every way
# out, and a package left by an earlier run that was killed is removed first.
#
# usage: package_test.sh BUILD_DIR CPACK VERSION STATE_DIR "ARCHIVES..." "ICON_SIZES..." [sanitized]
set -u

build=$1
cpack=$2
version=$3
state=$4
read -r -a archives <<< "$5"
read -r -a icon_sizes <<< "$6"
skip=77
title="ZUB the ultimate scene game 0.1uc"
shown_version=${title##* }   # what the programs say of themselves; the package's version is the plain one

if [ "${7:-}" = sanitized ]; then
    echo "SKIP: a sanitized build is not packaged"
    exit $skip
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root"
    exit $skip
fi
for tool in dpkg-deb dpkg-shlibdeps file apt-get lintian man xwininfo Xvfb; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done

# Accepted lintian warnings, each with why it stays.
accepted_warnings=(
    # zubpack, the tool for making categories, is not a game: it goes where
    # tools go, on every user's PATH (root's and sudo's have no /usr/games).
    package-section-games-but-has-usr-bin
)

installed_stamp=$state/installed-by-package-test
installed() { [ "$(dpkg-query -W -f='${Status}' zub 2> /dev/null)" = "install ok installed" ]; }
remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 zub > "$state/remove.log" 2>&1
    local status=$?
    installed || rm -f "$installed_stamp"
    return $status
}

mkdir -p "$state"
if [ -e "$installed_stamp" ] && installed; then
    echo "removing the package an earlier run left installed"
    remove_package || { cat "$state/remove.log"; echo "FAIL: cannot remove the earlier run's package"; exit 1; }
fi
rm -f "$installed_stamp"
if installed || dpkg-query -W -f='${Status}' zub 2> /dev/null | grep -q 'config-files'; then
    echo "SKIP: a zub package is installed already; the test would replace it"
    exit $skip
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2> /dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
    wait 2> /dev/null
    if [ -e "$installed_stamp" ]; then
        remove_package || { echo "FAIL: the package could not be removed:"; cat "$state/remove.log"; }
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

source "$(dirname "$0")/checks.sh"

# --- the package
start=$SECONDS
(cd "$build" && "$cpack" -G DEB --config CPackConfig.cmake -B "$work/package") > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/package/zub_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work/package"; echo "FAIL: one zub_*.deb expected"; exit 1; }
deb=${debs[0]}
echo "package ${deb##*/}: $(stat -c %s "$deb") bytes, made in $((SECONDS - start)) s"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zub ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version) is not the project's $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for dependency in fonts-dejavu-core libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libjpeg62-turbo; do
    [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done
description=$(field Description)
[ "$(wc -l <<< "$description")" -ge 3 ] || fail "the description has no extended part: $description"

start=$SECONDS
# Lintian leaves a scratch folder of its own behind: in the test's, it goes with it.
mkdir "$work/lintian-tmp"
TMPDIR="$work/lintian-tmp" lintian --no-cfg --display-level ">=warning" "$deb" > "$work/lintian.log" 2>&1
echo "lintian in $((SECONDS - start)) s:"
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
while read -r tag; do
    printf '%s\n' "${accepted_warnings[@]}" | grep -qxF "$tag" || fail "lintian warning not accepted: $tag"
done < <(sed -n 's/^W: zub: \([^ ]*\).*/\1/p' "$work/lintian.log")

# What the package holds, and which of its folders the system had before.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's:^\./:/:' -e 's:/$::' | grep -v '^/*$')
expected=(/usr/games/zub /usr/bin/zubpack /usr/libexec/zub/zub
    /usr/share/applications/zub.desktop
    /usr/share/man/man6/zub.6.gz /usr/share/man/man1/zubpack.1.gz
    /usr/share/bash-completion/completions/zubpack
    /usr/share/doc/zub/copyright /usr/share/doc/zub/changelog.gz)
for archive in "${archives[@]}"; do expected+=("/usr/share/games/zub/$archive"); done
for size in "${icon_sizes[@]}"; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/zub.png"); done
metainfo=$(printf '%s\n' "${paths[@]}" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
expected+=("$metainfo")
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$1 !~ /^d/ { print $NF }' | sed 's:^\./:/:' | sort)
[ "$files" = "$(printf '%s\n' "${expected[@]}" | sort)" ] \
    || fail "the package's files differ from the layout:$(diff <(printf '%s\n' "${expected[@]}" | sort) - <<< "$files")"
existed_before=$(for path in "${paths[@]}"; do [ -e "$path" ] && echo "$path"; done)

# --- installed into this system
: > "$installed_stamp"
start=$SECONDS
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" \
    > "$work/install.log" 2>&1 || { cat "$work/install.log"; echo "FAIL: apt-get install"; exit 1; }
echo "installed in $((SECONDS - start)) s"
check "dpkg knows the package as installed" installed
for path in "${expected[@]}"; do
    check "$path is installed" test -f "$path"
done
for program in /usr/games/zub /usr/bin/zubpack /usr/libexec/zub/zub; do
    check "$program is a program" test -x "$program"
done
check "the desktop entry starts the installed launcher" grep -qxF 'Exec="/usr/games/zub"' /usr/share/applications/zub.desktop
[ "$(man -w 6 zub 2> /dev/null)" = /usr/share/man/man6/zub.6.gz ] || fail "man finds zub(6): $(man -w 6 zub 2>&1)"
[ "$(man -w 1 zubpack 2> /dev/null)" = /usr/share/man/man1/zubpack.1.gz ] || fail "man finds zubpack(1)"
[ "$(/usr/bin/zubpack --version)" = "zubpack $shown_version" ] || fail "the installed zubpack --version: $(/usr/bin/zubpack --version)"
check "the installed zubpack reads the installed archives" /usr/bin/zubpack check "/usr/share/games/zub/${archives[1]}"
if file /usr/libexec/zub/zub | grep -q 'not stripped'; then fail "the game is not stripped"; fi

# The installed launcher under a home of the test's own, until the game's window shows.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
fi
home=$work/home
mkdir -p "$home"
env -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy /usr/games/zub > "$work/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 600); do
    window=$(xwininfo -root -tree 2> /dev/null | grep -F "\"$title\":" | awk '{print $1}' | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2> /dev/null || break
    sleep 0.1
done
if [ -n "$window" ]; then
    echo "the game's window $window showed"
else
    fail "the installed game's window did not show: $(cat "$work/game.log")"
fi
# The start screen heeds nothing but Enter, so the game is ended by force.
kill -KILL "$game_pid" 2> /dev/null
wait "$game_pid" 2> /dev/null
game_pid=
for archive in "${archives[@]}"; do
    [ "$(readlink "$home/.local/share/zub/$archive")" = "/usr/share/games/zub/$archive" ] \
        || fail "the per-user folder links $archive: $(readlink "$home/.local/share/zub/$archive")"
done

# --- removed again
start=$SECONDS
remove_package || { cat "$state/remove.log"; fail "apt-get purge"; }
echo "removed in $((SECONDS - start)) s"
if installed; then fail "the package is still installed"; fi
left=$(for path in "${paths[@]}"; do [ -e "$path" ] && echo "$path"; done)
[ "$left" = "$existed_before" ] \
    || fail "the removal leaves paths behind:$(diff <(echo "$existed_before") - <<< "$left")"

finish "Debian package"
