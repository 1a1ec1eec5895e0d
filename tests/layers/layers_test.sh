#!/usr/bin/env bash
# The layer check (scripts/check-layers.sh): this tree keeps to its layers,
# and in a copy of the layer table with a small tree under it, an include
# that runs up, one that runs across, and SDL outside the platform folder
# each fail the check, named by file and line.
#
# usage: layers_test.sh SOURCE_TREE
set -u
tree=$1
check="$tree/scripts/check-layers.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$check" "$tree" >/dev/null || fail "this tree breaks its layers: $(bash "$check" "$tree" 2>&1)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/src/game" "$work/src/gfx" "$work/src/sound" "$work/src/files" "$work/src/platform"
cp "$tree/docs/ARCHITECTURE.md" "$work/docs/"
printf '#include "gfx/font.h"\n#include "platform/platform_files.h"\n' >"$work/src/game/ok.cpp"
printf '#include "files/archive.h"\n#include <cstdio>\n' >"$work/src/gfx/ok.cpp"
printf '#include "platform/platform_files.h"\n' >"$work/src/files/ok.cpp"
bash "$check" "$work" >/dev/null || fail "includes that keep to the layers fail: $(bash "$check" "$work" 2>&1)"

# case_fails FILE TEXT: an include that breaks the rule, alone in the tree.
case_fails() {
    local file=$1 text=$2 output
    printf '// a comment first\n%s\n' "$text" >"$work/$file"
    output=$(bash "$check" "$work" 2>&1) && fail "$file including $text passes the check"
    echo "$output" | grep -qF "$file:2:" || fail "the check does not name $file:2 for $text: $output"
    rm "$work/$file"
}
case_fails src/gfx/up.cpp '#include "game/category.h"'
case_fails src/gfx/across.h '#include "sound/sound.h"'
case_fails src/platform/up.cpp '#include "base/demo_sys.h"'
case_fails src/sound/sdl.cpp '#include <SDL.h>'
case_fails src/gfx/angled.cpp '#include <game/category.h>'
echo "PASS"
