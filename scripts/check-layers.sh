#!/usr/bin/env bash
# The layers as a rule of the build: every #include of src/ that names a
# layer's folder ("gfx/font.h") must name the including file's own layer or
# one that its row of the layer table in docs/ARCHITECTURE.md may include;
# SDL's headers are included in src/platform/ only. The files at the top of
# src/ (the program itself) may include every layer. Each include that
# breaks the rule is printed as FILE:LINE: and the check fails.
#
# usage: check-layers.sh [ROOT]   (ROOT: the source tree, by default this one)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table="$root/docs/ARCHITECTURE.md"
[ -f "$table" ] || { echo "check-layers: no layer table: $table" >&2; exit 2; }

# The rows of the table under "## Layers": | what | `src/PLACE` | library | may include |
# as "PLACE<TAB>MAY INCLUDE", top layer first. PLACE is a folder ("gfx/")
# or a header ("platform/platform.h"): the platform folder holds two rows.
rows=$(awk -F'|' '
    /^## / { inside = ($0 ~ /^## Layers/) ; next }
    inside && $3 ~ /`src\// {
        place = $3; sub(/^[^`]*`src\//, "", place); sub(/\/?`.*$/, "", place)
        may = $5; gsub(/`/, "", may); gsub(/^ +| +$/, "", may)
        print place "\t" may
    }' "$table")
[ -n "$rows" ] || { echo "check-layers: no layer rows under \"## Layers\" in $table" >&2; exit 2; }

# A layer's key: its folder, or its header's name; the first header row of
# a folder also answers to the folder's name ("platform" is platform.h).
declare -a order=()
declare -A may_include=() folder_of=() folder_key=()
while IFS=$'\t' read -r place may; do
    if [ "$place" = "${place#*/}" ]; then
        key=$place folder=$place
    else
        key=${place##*/} folder=${place%%/*}
        [ -n "${folder_key[$folder]+set}" ] || folder_key[$folder]=$key
    fi
    order+=("$key")
    may_include[$key]=$may
    folder_of[$key]=$folder
done <<<"$rows"

# key_of NAME: the layer a word of the table names, or nothing.
key_of() {
    if [ -n "${may_include[$1]+set}" ]; then echo "$1"; elif [ -n "${folder_key[$1]+set}" ]; then echo "${folder_key[$1]}"; fi
}

# "everything below" is every layer under the row; "nothing of ours" none;
# otherwise a list of layers, separated by commas.
declare -A allowed=()
for ((i = 0; i < ${#order[@]}; i++)); do
    key=${order[$i]}
    case ${may_include[$key]} in
        "everything below") allowed[$key]=" ${order[*]:$((i + 1))} " ;;
        "nothing of ours") allowed[$key]=" " ;;
        *)
            allowed[$key]=" "
            for word in $(echo "${may_include[$key]}" | tr ',' ' '); do
                named=$(key_of "$word")
                [ -n "$named" ] || { echo "check-layers: the row of $key may include \"$word\", which is no layer of the table" >&2; exit 2; }
                allowed[$key]+="$named "
            done ;;
    esac
done

# The layer an include names ("files/archive.h", "platform/platform_files.h"), or nothing.
target_of() {
    local folder=${1%%/*} name=${1##*/}
    if [ -n "${may_include[$name]+set}" ] && [ "${folder_of[$name]}" = "$folder" ]; then echo "$name"
    else key_of "$folder"; fi
}

failed=0
cd "$root"
while IFS= read -r -d '' file; do
    relative=${file#src/}
    [ "$relative" = "${relative#*/}" ] && continue   # the program at the top of src/
    folder=${relative%%/*}
    own=$(key_of "$folder")
    [ -n "$own" ] || { echo "$file: its folder src/$folder/ is not in the layer table of docs/ARCHITECTURE.md"; failed=1; continue; }
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]SDL ]]; then
            [ "$folder" = platform ] || { echo "$file:$line: SDL is included in src/platform/ only: $text"; failed=1; }
            continue
        fi
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\<\"]([^\"\>]+/[^\"\>]+)[\>\"] ]] || continue
        target=$(target_of "${BASH_REMATCH[1]}")
        [ -n "$target" ] || continue   # not a layer of src/
        [ "${folder_of[$target]}" = "$folder" ] && continue   # the file's own folder
        case ${allowed[$own]} in
            *" $target "*) ;;
            *) echo "$file:$line: the $folder layer includes $target, which it may not (docs/ARCHITECTURE.md, \"Layers\"): $text"
               failed=1 ;;
        esac
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.in' \) -print0 | sort -z)

if [ "$failed" -ne 0 ]; then
    echo "check-layers: includes that run up or across the layers (see above)" >&2
    exit 1
fi
echo "check-layers: every include of src/ keeps to the layers"
