#!/usr/bin/env bash
# The Wine prefix of a test run, a scratch folder made once for all the
# Windows tests (making one takes Wine half a minute or more):
#
#   wine_prefix.sh setup PREFIX     a fresh prefix, Wine's first start done
#   wine_prefix.sh cleanup PREFIX   its wineserver ended, the folder removed
set -euo pipefail
action=$1 prefix=$2
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

end_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

case "$action" in
  setup)
    command -v wine >/dev/null || { echo "wine_prefix: wine is not installed (scripts/setup.sh --windows)"; exit 1; }
    trap end_wine EXIT
    end_wine
    rm -rf "$prefix"
    started=$SECONDS
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
    [ -f "$prefix/system.reg" ] || { echo "wine_prefix: wineboot made no prefix in $prefix"; exit 1; }
    echo "wine_prefix: made $prefix in $((SECONDS - started)) s"
    ;;
  cleanup)
    end_wine
    rm -rf "$prefix"
    echo "wine_prefix: removed $prefix"
    ;;
  *) echo "usage: wine_prefix.sh setup|cleanup PREFIX" >&2; exit 2 ;;
esac
