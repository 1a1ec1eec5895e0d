# The steps the Windows and the browser builds share, sourced by
# scripts/build-windows.sh and scripts/build-web.sh from the checkout's
# root, with `root` and `jobs` set.

# cross_libraries [--target web]: the libraries built into the cache (once)
# by scripts/windows/build-libs.sh; sets `prefix` to their folder.
cross_libraries() {
  echo "== libraries"
  prefix=$(bash scripts/windows/build-libs.sh "$@" --jobs "$jobs" | tail -n 1)
  echo "   in $prefix"
}

# cross_host_build DIR TARGET...: a Linux build of this project in DIR, of
# the targets the cross build runs or copies at its build time.
cross_host_build() {
  local dir=$1; shift
  echo "== content tools and stock content (Linux build in ${dir#"$root"/})"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_TESTS=OFF -DZUB_BENCH=OFF
  fi
  cmake --build "$dir" -j"$jobs" --target "$@"
}

# cross_fresh DIR: sets `fresh` to --fresh where DIR was configured against
# another folder of the cache than `prefix` (older libraries): its CMake
# cache keeps the paths found there.
cross_fresh() {
  local cache_folder
  cache_folder=$(basename "$prefix")
  fresh=()
  if [ -f "$1/CMakeCache.txt" ] &&
    grep -o "/${cache_folder%-*}-[0-9a-f]\{12\}/" "$1/CMakeCache.txt" | grep -qvxF "/$cache_folder/"; then
    fresh=(--fresh)
  fi
}
