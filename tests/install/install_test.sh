#!/usr/bin/env bash
# Installs the build into temporary prefixes (one with a blank in its path,
# two staged through DESTDIR, one of them /usr) and checks the layout, the
# desktop entry, the icons, the manual pages, the completion and the
# AppStream file; then runs the installed launcher against temporary homes: the
# per-user folder it prepares, what it keeps of the user's files, a moved
# installation, a stock archive dropped from it, and how it starts the game
# (a stand-in script in a copy of the installation, as the game needs a
# display). Last an installation under ~/.local over the per-user folder
# that earlier versions installed into.
#
# usage: install_test.sh CMAKE BUILD_DIR "ARCHIVES..." "ICON_SIZES..."
set -u

cmake=$1
build=$2
read -r -a archives <<< "$3"
read -r -a icon_sizes <<< "$4"
[ "${#archives[@]}" -ge 3 ] || { echo "FAIL: needs the interface archive and two categories"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)

source "$(dirname "$0")/checks.sh"

# --- the layout under a prefix with a blank in it
prefix="$tmp/pre fix"
"$cmake" --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1 \
    || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }

for program in bin/zub bin/zubpack libexec/zub/zub; do
    check "$program is an installed program" test -f "$prefix/$program" -a -x "$prefix/$program"
done
check "bin/zub is the launcher script" grep -q '^#!/bin/sh' "$prefix/bin/zub"
check "the game is the built one" cmp -s "$prefix/libexec/zub/zub" "$build/zub"
check "zubpack runs" bash -c '"$1" list "$2" > /dev/null' _ "$prefix/bin/zubpack" "$prefix/share/games/zub/interface.zub"

for archive in "${archives[@]}"; do
    check "share/games/zub/$archive is the built archive" cmp -s "$prefix/share/games/zub/$archive" "$build/play/$archive"
done
installed=$(cd "$prefix/share/games/zub" && ls -A | sort | tr '\n' ' ')
expected=$(printf '%s\n' "${archives[@]}" | sort | tr '\n' ' ')
[ "$installed" = "$expected" ] || fail "share/games/zub holds exactly the stock archives: [$installed] not [$expected]"

# PNG signature, then width and height in the IHDR chunk.
png_size() { od -A n -t x1 -j 0 -N 24 "$1" | tr -d ' \n'; }
for size in "${icon_sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zub.png"
    header=$(png_size "$icon" 2> /dev/null)
    printf -v dimensions '%08x%08x' "$size" "$size"
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is a PNG"
    [ "${header:32:16}" = "$dimensions" ] || fail "$icon is $size x $size"
done

desktop="$prefix/share/applications/zub.desktop"
check "the desktop entry starts the installed launcher" grep -qxF "Exec=\"$prefix/bin/zub\"" "$desktop"
check "the desktop entry names the icon" grep -qx 'Icon=zub' "$desktop"
check "the desktop entry is an application" grep -qx 'Type=Application' "$desktop"
if command -v desktop-file-validate > /dev/null; then
    check "desktop-file-validate accepts the entry" desktop-file-validate "$desktop"
fi

# The manual pages, the completion, the software-centre entry and the
# package's documents.
for page in man6/zub.6.gz man1/zubpack.1.gz; do
    check "share/man/$page is a gzipped page" gzip -t "$prefix/share/man/$page"
done
check "the completion is installed under zubpack's name" \
    grep -q '^complete -F _zubpack zubpack$' "$prefix/share/bash-completion/completions/zubpack"
metainfo=("$prefix"/share/metainfo/*)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}" 2> /dev/null)
[ "${#metainfo[@]}" -eq 1 ] && [ "${metainfo[0]##*/}" = "$id.metainfo.xml" ] \
    || fail "share/metainfo holds one AppStream file named after its id [$id]: ${metainfo[*]}"
check "the AppStream entry launches the desktop entry" \
    grep -qF '<launchable type="desktop-id">zub.desktop</launchable>' "${metainfo[0]}"
if command -v appstreamcli > /dev/null; then
    check "appstreamcli validate accepts the AppStream file" appstreamcli validate --no-net "${metainfo[0]}"
fi
check "share/doc/zub holds the copyright" test -s "$prefix/share/doc/zub/copyright"
check "share/doc/zub holds the gzipped changelog" gzip -t "$prefix/share/doc/zub/changelog.gz"

# --- a staged install: the entry names the final prefix, not the stage
DESTDIR="$tmp/stage" "$cmake" --install "$build" --prefix /opt/zub > "$tmp/stage.log" 2>&1 \
    || { cat "$tmp/stage.log"; fail "cmake --install with DESTDIR"; }
check "DESTDIR stages the launcher" test -x "$tmp/stage/opt/zub/bin/zub"
check "the staged entry starts /opt/zub/bin/zub" grep -qxF 'Exec="/opt/zub/bin/zub"' \
    "$tmp/stage/opt/zub/share/applications/zub.desktop"

# Under /usr the launcher is a game's: /usr/games/zub, finding the rest from there.
DESTDIR="$tmp/stage-usr" "$cmake" --install "$build" --prefix /usr > "$tmp/stage.log" 2>&1 \
    || { cat "$tmp/stage.log"; fail "cmake --install --prefix /usr with DESTDIR"; }
check "under /usr the launcher is games/zub" test -x "$tmp/stage-usr/usr/games/zub" -a ! -e "$tmp/stage-usr/usr/bin/zub"
check "under /usr zubpack stays in bin" test -x "$tmp/stage-usr/usr/bin/zubpack"
check "the /usr entry starts /usr/games/zub" grep -qxF 'Exec="/usr/games/zub"' \
    "$tmp/stage-usr/usr/share/applications/zub.desktop"
out=$(HOME="$tmp/stage-home" XDG_DATA_HOME="$tmp/stage-home/data" ZUB_LAUNCHER_PREPARE_ONLY=1 "$tmp/stage-usr/usr/games/zub") \
    || fail "the launcher in games/ prepares the folder"
[ "$(readlink -f "$out/interface.zub")" = "$tmp/stage-usr/usr/share/games/zub/interface.zub" ] \
    || fail "the launcher in games/ links the stock archives: $(readlink "$out/interface.zub")"

# --- the launcher's folder
home="$tmp/ho me"
mkdir -p "$home"
prepare() {   # prepare LAUNCHER: prints the folder
    env -u XDG_DATA_HOME HOME="$home" ZUB_LAUNCHER_PREPARE_ONLY=1 "$1"
}
folder="$home/.local/share/zub"
links_point_into_folder() {   # links_point_into_folder FOLDER STOCK_DIR ARCHIVE...
    local folder=$1 stock=$2 archive
    shift 2
    for archive in "$@"; do
        [ -L "$folder/$archive" ] || { echo "$archive is not a link"; return 1; }
        [ "$(readlink -f "$folder/$archive")" = "$stock/$archive" ] \
            || { echo "$archive -> $(readlink "$folder/$archive")"; return 1; }
    done
}
links_point_into() { links_point_into_folder "$folder" "$@"; }   # links_point_into STOCK_DIR ARCHIVE...

out=$(prepare "$prefix/bin/zub") || fail "the launcher prepares the folder"
[ "$out" = "$folder" ] || fail "the launcher reports its folder: [$out]"
check "every stock archive is linked" links_point_into "$prefix/share/games/zub" "${archives[@]}"
prepare "$prefix/bin/zub" > /dev/null || fail "a second start"
check "a second start keeps the links" links_point_into "$prefix/share/games/zub" "${archives[@]}"

# The user's own files: a category, a high-score file, a category of a stock
# name (a file of its own in place of the link) and a link of their own.
own=${archives[1]}
cp "$prefix/share/games/zub/$own" "$tmp/own.zbk"
rm "$folder/$own"
cp "$tmp/own.zbk" "$folder/$own"
cp "$tmp/own.zbk" "$folder/mine.zbk"
printf 'scores' > "$folder/${own%.zbk}.zbh"
ln -s "$tmp/nowhere.zbk" "$folder/elsewhere.zbk"
prepare "$prefix/bin/zub" > /dev/null || fail "a start with the user's files"
check "the user's category stays" cmp -s "$folder/mine.zbk" "$tmp/own.zbk"
check "the user's file of a stock name stays a file" test -f "$folder/$own" -a ! -L "$folder/$own"
check "the high-score file stays" grep -qx 'scores' "$folder/${own%.zbk}.zbh"
check "the user's own link stays" test -L "$folder/elsewhere.zbk"

# The installation moves, and loses a category.
moved="$tmp/moved"
mv "$prefix" "$moved"
dropped=${archives[2]}
rm "$moved/share/games/zub/$dropped"
prepare "$moved/bin/zub" > /dev/null || fail "a start from the moved installation"
kept=()
for archive in "${archives[@]}"; do
    [ "$archive" = "$own" ] || [ "$archive" = "$dropped" ] || kept+=("$archive")
done
check "the links follow the moved installation" links_point_into "$moved/share/games/zub" "${kept[@]}"
check "the link of the dropped archive is gone" test ! -e "$folder/$dropped" -a ! -L "$folder/$dropped"
check "the user's file of a stock name still stays" test -f "$folder/$own" -a ! -L "$folder/$own"
check "the user's own link still stays" test -L "$folder/elsewhere.zbk"

# XDG_DATA_HOME, when absolute, is the data home; a relative one is ignored.
out=$(HOME="$home" XDG_DATA_HOME="$tmp/xdg" ZUB_LAUNCHER_PREPARE_ONLY=1 "$moved/bin/zub")
[ "$out" = "$tmp/xdg/zub" ] || fail "XDG_DATA_HOME gives the folder: [$out]"
check "links under XDG_DATA_HOME" test -L "$tmp/xdg/zub/interface.zub"
out=$(cd "$tmp" && HOME="$home" XDG_DATA_HOME=relative ZUB_LAUNCHER_PREPARE_ONLY=1 "$moved/bin/zub")
[ "$out" = "$folder" ] || fail "a relative XDG_DATA_HOME is ignored: [$out]"
check "nothing is made for a relative XDG_DATA_HOME" test ! -e "$tmp/relative"
if env -u HOME -u XDG_DATA_HOME ZUB_LAUNCHER_PREPARE_ONLY=1 "$moved/bin/zub" > /dev/null 2>&1; then
    fail "without HOME and XDG_DATA_HOME the launcher refuses"
fi

# How the game is started: in the folder, with the launcher's arguments.
cat > "$moved/libexec/zub/zub" <<'EOF'
#!/bin/sh
pwd -P > "$STAND_IN_REPORT"
for argument in "$@"; do printf '<%s>\n' "$argument" >> "$STAND_IN_REPORT"; done
exit 3
EOF
chmod +x "$moved/libexec/zub/zub"
env -u XDG_DATA_HOME HOME="$home" STAND_IN_REPORT="$tmp/report" "$moved/bin/zub" one "two words" ''
status=$?
[ "$status" = 3 ] || fail "the launcher hands on the game's exit status: $status"
printf -v expected '%s\n<one>\n<two words>\n<>' "$folder"
[ "$(cat "$tmp/report" 2> /dev/null)" = "$expected" ] \
    || fail "the game runs in the folder with the arguments: [$(cat "$tmp/report" 2> /dev/null)]"

rm "$moved/libexec/zub/zub"
if env -u XDG_DATA_HOME HOME="$home" "$moved/bin/zub" > /dev/null 2> "$tmp/missing.log"; then
    fail "a missing game is an error"
fi
check "a missing game is named" grep -q 'the game is missing' "$tmp/missing.log"

# --- an installation just for the user, under ~/.local, over the folder an
# earlier version installed its stock archives into: that was the per-user
# folder itself. The old copies: one equal to the new stock archive, one
# older; beside them the user's high scores and a category of their own.
user_home="$tmp/us er"
local_prefix="$user_home/.local"
user_folder="$local_prefix/share/zub"
stock="$local_prefix/share/games/zub"
install_local() {
    "$cmake" --install "$build" --prefix "$local_prefix" > "$tmp/local.log" 2>&1 \
        || { cat "$tmp/local.log"; fail "cmake --install --prefix ~/.local"; }
}
prepare_local() {
    env -u XDG_DATA_HOME HOME="$user_home" ZUB_LAUNCHER_PREPARE_ONLY=1 "$local_prefix/bin/zub" 2> "$tmp/local-start.log"
}
same_copy=${archives[0]} old_copy=${archives[1]} own=${archives[2]}
mkdir -p "$user_folder"
cp "$build/play/$same_copy" "$user_folder/$same_copy"
printf 'an older version' > "$user_folder/$old_copy"
printf 'scores' > "$user_folder/${own%.zbk}.zbh"
cp "$build/play/$own" "$user_folder/mine.zbk"
install_local
out=$(prepare_local) || fail "the launcher under ~/.local prepares the folder"
[ "$out" = "$user_folder" ] || fail "the folder under ~/.local is share/zub: [$out]"
check "the stock archives are not installed into the per-user folder" test ! -e "$user_folder/$own" -o -L "$user_folder/$own"
check "every stock archive is linked from ~/.local/share/games/zub" links_point_into_folder "$user_folder" "$stock" "${archives[@]}"
check "the older copy is kept in previous-install/" grep -qx 'an older version' "$user_folder/previous-install/$old_copy"
check "the start names the kept copy" grep -q "previous-install/$old_copy" "$tmp/local-start.log"
check "nothing else goes to previous-install/" test "$(ls -A "$user_folder/previous-install")" = "$old_copy"
check "the high scores stay" grep -qx 'scores' "$user_folder/${own%.zbk}.zbh"
check "the user's category stays" cmp -s "$user_folder/mine.zbk" "$build/play/$own"

# Now the user's own file of a stock name, and a stock link deleted: the next
# installation overwrites neither, and the link comes back.
rm "$user_folder/$own" "$user_folder/$same_copy"
printf 'my own' > "$user_folder/$own"
install_local
prepare_local > /dev/null || fail "a start after the second installation"
check "the user's file of a stock name survives an installation" grep -qx 'my own' "$user_folder/$own"
check "a deleted stock link comes back" links_point_into_folder "$user_folder" "$stock" "$same_copy"
check "the user's file of a stock name is not moved aside later" test ! -e "$user_folder/previous-install/$own"

finish "install layout and launcher"
