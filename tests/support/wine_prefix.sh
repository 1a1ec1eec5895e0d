#!/usr/bin/env bash
# The Wine prefix of a test run, a scratch folder made once for all the
# Windows tests (making one takes Wine half a minute or more):
#
#   wine_prefix.sh setup PREFIX     a fresh prefix, Wine's first start done
#   wine_prefix.sh cleanup PREFIX   its wineserver ended, the folder and the
#                                   server's socket folder removed
set -euo pipefail
action=$1 prefix=$2
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck source=wine_locale.sh
. "$(dirname "${BASH_SOURCE[0]}")/wine_locale.sh"
wine_utf8_locale

end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# The wineserver's socket folder of the prefix, which it leaves behind:
# server-<device>-<inode> of the prefix, in hex, inside a wine-XXXXXX folder
# of the temporary folder. Removed with that folder when nothing else is in it.
remove_server_folder() {
  [ -d "$prefix" ] || return 0
  local device inode folder
  read -r device inode < <(stat -c '%d %i' "$prefix")
  for folder in "${TMPDIR:-/tmp}"/wine-*/"$(printf 'server-%x-%x' "$device" "$inode")"; do
    [ -d "$folder" ] || continue
    rm -rf "$folder"
    rmdir "$(dirname "$folder")" 2>/dev/null || true
  done
}

case "$action" in
  setup)
    command -v wine >/dev/null || { echo "wine_prefix: wine is not installed (scripts/setup.sh --windows)"; exit 1; }
    trap end_wine EXIT
    end_wine
    remove_server_folder
    rm -rf "$prefix"
    started=$SECONDS
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
    [ -f "$prefix/system.reg" ] || { echo "wine_prefix: wineboot made no prefix in $prefix"; exit 1; }
    echo "wine_prefix: made $prefix in $((SECONDS - started)) s"
    ;;
  cleanup)
    end_wine
    remove_server_folder
    rm -rf "$prefix"
    echo "wine_prefix: removed $prefix"
    ;;
  *) echo "usage: wine_prefix.sh setup|cleanup PREFIX" >&2; exit 2 ;;
esac
