#!/usr/bin/env bash
# The manual pages and the completion against the tool they describe: both
# pages render without a warning at 80 columns; every command that
# `zubpack --help` lists has its entry in zubpack(1) and is completed; the
# completion offers each command's options and the right kind of argument;
# `zubpack --version` prints the version the game shows (0.1uc).
#
# usage: docs_test.sh ZUBPACK DOCS_DIR COMPLETION VERSION ARCHIVE
set -u

zubpack=$1
docs=$2
completion=$3
version=$4
archive=$5
export ZUBPACK_DIR=${zubpack%/*}

command -v man > /dev/null || { echo "SKIP: man is not installed"; exit 77; }

source "$(dirname "$0")/checks.sh"

for page in zub.6.gz zubpack.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -l "$docs/$page" 2>&1 > /dev/null)
    [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
    [ "$(MANWIDTH=80 man -l "$docs/$page" 2> /dev/null | wc -l)" -gt 40 ] || fail "$page renders nearly empty"
done

out=$("$zubpack" --version) || fail "zubpack --version fails"
[ "$out" = "zubpack $version" ] || fail "zubpack --version prints [$out], not [zubpack $version]"

# The commands of the help text: its lines "  zubpack NAME ..." without the
# --options.
mapfile -t commands < <("$zubpack" --help | sed -n 's/^  zubpack \([a-z][a-z-]*\).*/\1/p')
[ "${#commands[@]}" -ge 4 ] || fail "the help lists only: ${commands[*]}"
# The first word of every entry of the page's COMMANDS section (the line
# after each .TP), without its font changes.
entries=$(gzip -dc "$docs/zubpack.1.gz" | awk '
    /^\.SH/ { inside = ($2 == "COMMANDS") }
    inside && after_tp { print } { after_tp = inside && /^\.TP/ }' |
    sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/^\.BR* //' -e 's/[ ,].*//')

# Completion as bash runs it for "zubpack WORD...": the candidates, one a line.
complete_words() {
    bash -c '
        PATH=${ZUBPACK_DIR}:$PATH
        source "$1"
        shift
        COMP_WORDS=(zubpack "$@")
        COMP_CWORD=$#
        _zubpack
        printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
first_words=$(complete_words '')
for name in "${commands[@]}" --version; do
    grep -qxF -- "$name" <<< "$entries" || fail "zubpack(1) has no entry for $name"
    grep -qxF -- "$name" <<< "$first_words" || fail "the completion does not offer $name"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
touch "$work/a.zbk" "$work/interface.zub" "$work/notes.txt"
cp "$archive" "$work/stock.zbk"
cd "$work"
expect() {   # expect WHAT "CANDIDATES" WORD...
    local what=$1 want=$2 got
    shift 2
    got=$(complete_words "$@" | LC_ALL=C sort | tr '\n' ' ')
    [ "$got" = "$want " ] || fail "$what: [$got] not [$want ]"
}
expect "archives for check" "a.zbk folder interface.zub stock.zbk" check ''
expect "archives after archives for check" "a.zbk folder interface.zub stock.zbk" check a.zbk ''
expect "the new archive of create" "a.zbk folder interface.zub stock.zbk" create ''
expect "the files of create" "a.zbk folder interface.zub notes.txt stock.zbk" create new.zbk ''
expect "one archive for list" "" list a.zbk ''
expect "the options of extract" "-C" extract -
expect "a folder after -C" "folder" extract stock.zbk -C ''
names=$("$zubpack" list stock.zbk | sed '1d;$d' | awk '{print $1}' | LC_ALL=C sort | tr '\n' ' ')
expect "the entries of the archive for extract" "${names% }" extract stock.zbk ''
expect "the entries after -C and its folder" "${names% }" extract -C folder stock.zbk ''
expect "entries by their start" "info.jpg info.txt" extract stock.zbk inf
expect "the options of import" "--append --sheet -o" import quiz.xlsx -
expect "no file for a sheet's name" "" import quiz.xlsx --sheet ''
expect "the source after a sheet's name" "a.zbk folder interface.zub notes.txt stock.zbk" import --sheet Quiz ''

finish "manual pages, completion and version"
