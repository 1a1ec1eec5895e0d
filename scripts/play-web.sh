#!/usr/bin/env bash
# Serves the browser build (build-web/dist, made by scripts/build-web.sh)
# on 127.0.0.1 and prints the address to open; Ctrl+C ends it.
#
# usage: play-web.sh [PORT]     (default 8640; 0 takes a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8640}
dist=build-web/dist
[ -f "$dist/index.html" ] || { echo "no $dist/index.html: run bash scripts/build-web.sh first" >&2; exit 1; }
exec python3 - "$dist" "$port" <<'PY'
import functools, http.server, sys
folder, port = sys.argv[1], int(sys.argv[2])
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
handler = functools.partial(Handler, directory=folder)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"ZUB in the browser: http://127.0.0.1:{server.server_address[1]}/  (Ctrl+C ends it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PY
