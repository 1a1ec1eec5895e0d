#!/usr/bin/env bash
# Cross-builds the libraries of the Windows build (or, with --target web,
# of the browser build: scripts/web/) from Debian's source packages, of the
# versions the Linux build uses, into a cache outside the build folder:
#
#   ${ZUB_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/zub}/win64-<key>/
#   ${ZUB_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/zub}/web-<key>/
#
# a prefix (bin/ with the DLLs, lib/, include/, lib/pkgconfig/) whose key is
# made from the libraries' versions, the toolchain's and the recipes'
# revision. A library that is built has its stamp there; a second run builds
# nothing, an interrupted one goes on with the libraries still missing.
# Sources come through a sources list and lists folder of the cache's own,
# made from the machine's apt sources (their deb-src twins): the machine's
# apt configuration stays as it is.
#
# usage: build-libs.sh [--target web] [--jobs N]   build what is missing;
#                                     the last line printed is the prefix
#        build-libs.sh [--target web] --prefix   print the prefix only, build nothing
#        build-libs.sh [--target web] --one NAME PREFIX   (internal) build one library
#        build-libs.sh [--target web] --prune PREFIX   (internal) keep PREFIX and the
#                                     one used before it, remove the target's others
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
self="$here/$(basename "$0")"
target=windows
if [ "${1:-}" = --target ]; then
  target=$2
  shift 2
fi
case "$target" in
  windows)
    triple=x86_64-w64-mingw32
    toolchain="$root/cmake/toolchain-mingw64.cmake"
    libraries_file="$here/libraries.txt"
    prefix_name=win64 prefix_variable=ZUB_WIN64_PREFIX shared=ON ;;
  web)
    # The recipes of the browser build, and its toolchain's versions.
    source "$root/scripts/web/recipes.sh" ;;
  *) echo "build-libs: no target $target (windows, web)" >&2; exit 2 ;;
esac
cache_root=${ZUB_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zub}
# Raise when a recipe below changes what a library's build gives.
recipes_revision=2
jobs=$(nproc)

say() { echo "build-libs: $*" >&2; }
die() { say "$*"; exit 1; }

# The libraries, their binary packages and what each needs first.
library_lines() { grep -v -e '^#' -e '^[[:space:]]*$' "$libraries_file"; }

# "source-package version" of the binary package the Linux build uses.
source_of() {
  local binary=$1
  if dpkg-query -W -f='${Status}' "$binary" 2>/dev/null | grep -q 'ok installed'; then
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$binary"
    return
  fi
  local fields package source version
  fields=$(apt-cache show --no-all-versions "$binary" 2>/dev/null) ||
    die "apt knows no package $binary (run apt-get update)"
  package=$(sed -n 's/^Package: //p' <<<"$fields")
  source=$(sed -n 's/^Source: //p' <<<"$fields")
  version=$(sed -n 's/^Version: //p' <<<"$fields")
  # "Source: name (version)" when the binary was rebuilt on its own.
  if [[ "$source" == *"("* ]]; then
    version=${source#*(}; version=${version%)}
    source=${source%% *}
  fi
  echo "${source:-$package} $version"
}

toolchain_versions() {
  [ "$target" = web ] && { web_toolchain_versions; return; }
  echo "gcc $("$triple-gcc-posix" -dumpfullversion)"
  dpkg-query -W -f='${Package} ${Version}\n' \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  echo "recipes $recipes_revision"
}

# The manifest: one line a library (name, source package, version), then the
# toolchain. Its hash names the cache folder. Worked out once a run.
manifest_text=""
manifest() {
  if [ -z "$manifest_text" ]; then
    local name binary deps source
    manifest_text=$(
      while read -r name binary deps; do
        source=$(source_of "$binary") || exit 1
        echo "$name $source"
      done < <(library_lines)
      toolchain_versions
    ) || exit 1
  fi
  echo "$manifest_text"
}

# The libraries' lines of the manifest.
library_manifest() { manifest | head -n "$(library_lines | wc -l)"; }

# What the cache holds: a library, its source package and the version built
# (the Linux build's, or the same release's newer security update).
built_versions() {
  local name package version
  while read -r name package version; do
    echo "$name $package $(cat "$cache_root/sources/$name/version")"
  done < <(library_manifest)
  toolchain_versions
}

prefix_of() {
  local key
  key=$(manifest | sha256sum | cut -c1-12)
  echo "$cache_root/$prefix_name-$key"
}

# --- fetching the sources --------------------------------------------------

apt_dir="$cache_root/apt"
apt_options() {
  printf '%s\n' -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" \
    -o Dir::State::status=/dev/null -o APT::Sandbox::User="$(id -un)"
}

# The machine's sources, each as its deb-src twin.
write_source_list() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local out="$apt_dir/sources.list.d/zub-deb-src.sources" file
  : >"$out"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$file" >>"$out"
    echo >>"$out"
  done
  out="$apt_dir/sources.list.d/zub-deb-src.list"
  : >"$out"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$out"
  done
}

# candidate_versions PACKAGE VERSION APT-OPTIONS...: VERSION when the source
# lists have it, then the others of the same upstream release, newest first
# (the archive keeps only a release's latest updates, and a mirror may lack
# one of them).
candidate_versions() {
  local package=$1 wanted=$2; shift 2
  local versions upstream v u
  versions=$(apt-cache "$@" showsrc "$package" | sed -n 's/^Version: //p')
  grep -qxF -- "$wanted" <<<"$versions" && echo "$wanted"
  upstream=${wanted#*:}; upstream=${upstream%-*}
  for v in $versions; do
    u=${v#*:}; u=${u%-*}
    [ "$u" = "$upstream" ] && [ "$v" != "$wanted" ] && echo "$v"
  done | sort -urV # the same upstream release: the Debian revisions compare as sort -V does
}

# fetch_source NAME PACKAGE VERSION APT-OPTIONS...: downloads the first
# candidate that the mirrors give whole.
fetch_source() {
  local name=$1 package=$2 version=$3; shift 3
  local dir="$cache_root/sources/$name" chosen
  for chosen in $(candidate_versions "$package" "$version" "$@"); do
    rm -rf "$dir"
    mkdir -p "$dir"
    if (cd "$dir" && apt-get "$@" -q source --download-only "$package=$chosen") >"$dir.log" 2>&1; then
      [ "$chosen" = "$version" ] ||
        say "$package $version is not in the archive: took $chosen, of the same upstream release"
      echo "$chosen" >"$dir/version"
      touch "$dir/.fetched-$version"
      return
    fi
    say "could not fetch $package $chosen: $(grep -m1 '^E:' "$dir.log" || true)"
  done
  die "no source of $package $version could be fetched (log: $dir.log)"
}

# Downloads the source packages not yet in the cache; echoes nothing.
fetch_sources() {
  local sources="$cache_root/sources" missing=() name package version
  mkdir -p "$sources"
  while read -r name package version; do
    [ -f "$sources/$name/.fetched-$version" ] || missing+=("$name $package $version")
  done < <(library_manifest)
  [ ${#missing[@]} -eq 0 ] && return
  say "fetching ${#missing[@]} source packages"
  write_source_list
  local options
  mapfile -t options < <(apt_options)
  apt-get "${options[@]}" -q update >"$apt_dir/update.log" 2>&1 ||
    { cat "$apt_dir/update.log" >&2; die "apt-get update of the source lists failed"; }
  local line
  for line in "${missing[@]}"; do
    read -r name package version <<<"$line"
    fetch_source "$name" "$package" "$version" "${options[@]}"
  done
}

# --- building one library --------------------------------------------------

# make with the jobs of the make that runs the recipes, or of our own.
run_make() {
  # -S: stop at the first error even under the outer make's -k.
  if [[ "${MAKEFLAGS:-}" == *jobserver* ]]; then make -S "$@"; else make -S -j"$jobs" "$@"; fi
}

# cmake_library SOURCE-DIR OPTIONS...: configure, build and install a CMake
# project into the prefix.
cmake_library() {
  local source=$1; shift
  cmake -S "$source" -B "$work/build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -D"$prefix_variable=$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS="$shared" -DBUILD_TESTING=OFF "$@" &&
    run_make -C "$work/build" &&
    run_make -C "$work/build" install
}

# configure_library SOURCE-DIR BUILD-DIR OPTIONS...: the same for a
# configure script.
configure_library() {
  local source=$1 build=$2; shift 2
  mkdir -p "$build" &&
    (cd "$build" && "$source/configure" --host="$triple" --prefix="$prefix" \
      LDFLAGS="-static-libgcc" "$@") &&
    run_make -C "$build" &&
    run_make -C "$build" install
}

zlib_version_resource() {
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\([0-9.]*\).*/\1/p' "$1/zlib.h")
  cat <<EOF
1 VERSIONINFO
FILEVERSION ${version//./,},0
PRODUCTVERSION ${version//./,},0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library"
      VALUE "FileVersion", "$version"
      VALUE "InternalName", "zlib1.dll"
      VALUE "ProductName", "zlib"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1252
  END
END
EOF
}

# The recipes: what each library is built with. Tests, documentation,
# examples and the features ZUB does not use are left out.
build_recipe() {
  local src=$1
  [ "$target" = web ] && { web_recipe "$src"; return; }
  case "$name" in
    zlib)
      # Debian's repacked source has no win32/ folder, whose version
      # resource the DLL's build compiles: a short one in its place.
      mkdir -p "$src/win32" && zlib_version_resource "$src" >"$src/win32/zlib1.rc" &&
        cmake_library "$src" ;;
    libjpeg-turbo)
      # Its own GNUInstallDirs takes a relative library folder from the
      # working folder: give it whole.
      cmake_library "$src" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=OFF ;;
    freetype)
      cmake_library "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON ;;
    sdl2) cmake_library "$src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF ;;
    libxmp)
      # Its makefiles build in the source folder only.
      configure_library "$src" "$src" --disable-static --disable-depackers --disable-prowizard ;;
    googletest) cmake_library "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON ;;
    nlohmann-json) cmake_library "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON ;;
    pugixml) cmake_library "$src" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF ;;
    libpng)
      cmake_library "$src" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF ;;
    libzip)
      # Encryption through Windows' own crypto library (bcrypt), none other:
      # the tests write an encrypted archive for zubpack to refuse.
      cmake_library "$src" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
        -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF ;;
    sdl2-mixer)
      # Its Findlibxmp.cmake calls find_package_handle_standard_args without
      # including the module that defines it: include it first.
      cmake_library "$src" -DCMAKE_PROJECT_INCLUDE="$here/include-fphsa.cmake" \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=OFF -DSDL2MIXER_MOD_XMP=ON -DSDL2MIXER_MOD_XMP_SHARED=OFF ;;
    sdl2-ttf)
      cmake_library "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    *) die "no recipe for $name" ;;
  esac
}

build_one() {
  name=$1
  prefix=$2
  work="$prefix/.work/$name"
  local log="$prefix/.work/$name.log" dsc
  rm -rf "$work"
  mkdir -p "$work"
  dsc=$(ls "$cache_root/sources/$name"/*.dsc)
  say "building $name ($(basename "$dsc" .dsc))"
  local started=$SECONDS
  if ! {
    dpkg-source --no-check -x "$dsc" "$work/source" &&
      build_recipe "$work/source"
  } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "$name failed; its log: $log"
  fi
  touch "$prefix/.stamps/$name"
  rm -rf "$work"
  say "built $name in $((SECONDS - started)) s"
}

# --- building what is missing ----------------------------------------------

# A makefile of stamps: make runs the missing libraries in dependency
# order, several at a time, and hands its job slots down to their builds.
write_makefile() {
  local name binary deps targets=()
  while read -r name binary deps; do
    targets+=("$prefix/.stamps/$name")
    local needs=""
    if [ "$deps" != - ]; then
      local dep
      for dep in ${deps//,/ }; do needs+=" $prefix/.stamps/$dep"; done
    fi
    printf '%s:%s\n\t+@bash "%s" --target %s --one %s "%s"\n' "$prefix/.stamps/$name" "$needs" "$self" "$target" "$name" "$prefix"
  done < <(library_lines)
  printf 'all: %s\n.PHONY: all\n' "${targets[*]}"
}

# Each library's copyright and licence, as Debian states them, for the
# programs' folder: share/copyright/<library>.txt.
copy_copyrights() {
  local name binary deps tarball
  mkdir -p "$prefix/share/copyright"
  while read -r name binary deps; do
    [ -f "$prefix/share/copyright/$name.txt" ] && continue
    tarball=$(ls "$cache_root/sources/$name"/*.debian.tar.* | head -n 1)
    tar -xf "$tarball" -O debian/copyright >"$prefix/share/copyright/$name.txt.part"
    mv "$prefix/share/copyright/$name.txt.part" "$prefix/share/copyright/$name.txt"
  done < <(library_lines)
}

build_missing() {
  manifest >/dev/null # worked out here, once, for what follows
  prefix=$(prefix_of)
  mkdir -p "$prefix/.stamps"
  # One build at a time in the cache: another waits, then finds it done.
  exec 9>"$cache_root/.lock"
  if ! flock -n 9; then
    say "waiting for another build of the libraries to finish"
    flock 9
  fi
  local name binary deps missing=0
  while read -r name binary deps; do
    [ -f "$prefix/.stamps/$name" ] || missing=$((missing + 1))
  done < <(library_lines)
  if [ "$missing" -gt 0 ]; then
    fetch_sources
    say "building $missing libraries into $prefix"
    local started=$SECONDS
    write_makefile >"$prefix/.work.mk"
    mkdir -p "$prefix/.work"
    # -k: the libraries that do not need a failed one are still built.
    make -k -j"$jobs" -f "$prefix/.work.mk" all
    rm -rf "$prefix/.work" "$prefix/.work.mk"
    say "libraries built in $((SECONDS - started)) s"
  fi
  copy_copyrights
  # Rewritten only when it changes: the Windows licences are made from it.
  built_versions >"$prefix/versions.txt.new"
  if cmp -s "$prefix/versions.txt.new" "$prefix/versions.txt"; then
    rm -f "$prefix/versions.txt.new"
  else
    mv "$prefix/versions.txt.new" "$prefix/versions.txt"
  fi
  prune_cache "$prefix"
  echo "$prefix"
}

# prune_cache PREFIX: of this target's folders in the cache, keeps PREFIX
# (marked as the one used last) and the one used before it, by their
# modification time, and removes the others, naming them. Under the lock.
prune_cache() {
  local keep=$1 folder previous="" removed=()
  [ -d "$keep" ] || die "no library folder $keep"
  touch "$keep"
  while IFS= read -r folder; do
    [ "$folder" = "$keep" ] && continue
    if [ -z "$previous" ]; then
      previous=$folder
    else
      rm -rf "$folder"
      removed+=("$(basename "$folder")")
    fi
  done < <(find "$cache_root" -mindepth 1 -maxdepth 1 -type d -name "$prefix_name-*" -printf '%T@ %p\n' | sort -rn | cut -d' ' -f2-)
  [ ${#removed[@]} -eq 0 ] ||
    say "removed ${#removed[@]} older library folder(s) from the cache: ${removed[*]} (kept $(basename "$keep")${previous:+ and the one used before it, $(basename "$previous")})"
}

case "${1:-}" in
  --prefix) prefix_of ;;
  --one) build_one "$2" "$3" ;;
  --prune) prune_cache "$2" ;;
  --jobs) jobs=$2; build_missing ;;
  '') build_missing ;;
  *) echo "usage: build-libs.sh [--target web] [--jobs N | --prefix]" >&2; exit 2 ;;
esac
