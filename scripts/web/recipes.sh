# The browser build's part of scripts/windows/build-libs.sh (sourced by it
# with --target web): the toolchain, the libraries' recipes for emscripten.
# Every library is static: the page links them all into one WebAssembly
# module.

triple=wasm32-unknown-emscripten
toolchain="$root/cmake/toolchain-emscripten.cmake"
libraries_file="$root/scripts/web/libraries.txt"
prefix_name=web prefix_variable=ZUB_WEB_PREFIX shared=OFF
# Raise when a recipe below changes what a library's build gives.
web_recipes_revision=2
# emcc's JavaScript tools load acorn from the system's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

web_toolchain_versions() {
  dpkg-query -W -f='${Package} ${Version}\n' emscripten clang-14 lld-14 binaryen
  echo "recipes $web_recipes_revision"
}

# web_configure_library SOURCE-DIR OPTIONS...: a configure script run by
# emconfigure in the source folder (their makefiles build there only).
web_configure_library() {
  local source=$1; shift
  (cd "$source" && emconfigure ./configure --prefix="$prefix" "$@") &&
    run_make -C "$source" &&
    run_make -C "$source" install
}

# write_pc NAME VERSION REQUIRES LIBS: a pkg-config file for a library
# whose CMake project writes none for emscripten.
write_pc() {
  mkdir -p "$prefix/lib/pkgconfig" &&
    printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
      "Name: $1" "Description: $1, static, for the browser" "Version: $2" "Requires: $3" \
      "Libs: -L\${libdir} $4" 'Cflags: -I${includedir}/SDL2' >"$prefix/lib/pkgconfig/$1.pc"
}

# The version a CMake project installed in its package version file.
installed_version() { sed -n 's/^set(PACKAGE_VERSION "\([^"]*\)").*/\1/p' "$prefix/lib/cmake/$1/$1ConfigVersion.cmake"; }

# SDL2's check results for the browser (scripts/web/sdl2-checks.cmake):
# its first line names the versions they hold for.
sdl2_checks="$root/scripts/web/sdl2-checks.cmake"
sdl2_checks_for() {
  echo "# SDL2's configure checks for the browser: libsdl2 $(cat "$cache_root/sources/sdl2/version")," \
    "$(dpkg-query -W -f='${Package} ${Version}, ' emscripten clang-14 | sed 's/, $//')"
}

# write_sdl2_checks FIRST-LINE: the results of SDL2's checks into the
# prefix. Where they ran (for other versions than the file's), that file,
# copied to scripts/web/, is used from then on.
write_sdl2_checks() {
  {
    echo "$1"
    sed -n '2,/^$/p' "$sdl2_checks"
    grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$work/build/CMakeCache.txt" |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$prefix/sdl2-checks.cmake"
}

web_recipe() {
  local src=$1
  local zlib=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
  case "$name" in
    zlib)
      # Its CMake project wants a Windows resource Debian's source lacks.
      web_configure_library "$src" --static ;;
    libjpeg-turbo)
      # Its check of the type sizes reads the wasm32 sizes wrong: given.
      cmake_library "$src" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DSIZE_T=4 -DUNSIGNED_LONG=4 ;;
    freetype)
      # Our zlib, not its own copy of inflate, which clashes with it at the link.
      cmake_library "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}" ;;
    sdl2)
      # Its three hundred configure checks, each an emcc compile and link,
      # take minutes; their results for these versions come from a file.
      local checks_for seeded=()
      checks_for=$(sdl2_checks_for)
      [ "$(head -n 1 "$sdl2_checks")" = "$checks_for" ] && seeded=(-C "$sdl2_checks")
      cmake_library "$src" "${seeded[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF &&
        write_sdl2_checks "$checks_for" ;;
    libxmp)
      web_configure_library "$src" --host="$triple" --disable-shared --enable-static \
        --disable-depackers --disable-prowizard ;;
    libpng)
      cmake_library "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF "${zlib[@]}" ;;
    sdl2-mixer)
      # As on Windows: its Findlibxmp.cmake needs the module included first.
      cmake_library "$src" -DCMAKE_PROJECT_INCLUDE="$root/scripts/windows/include-fphsa.cmake" \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=OFF -DSDL2MIXER_MOD_XMP=ON -DSDL2MIXER_MOD_XMP_SHARED=OFF &&
        write_pc SDL2_mixer "$(installed_version SDL2_mixer)" sdl2 "-lSDL2_mixer -lxmp" ;;
    sdl2-ttf)
      cmake_library "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF &&
        write_pc SDL2_ttf "$(installed_version SDL2_ttf)" "sdl2 freetype2" "-lSDL2_ttf" ;;
    *) die "no web recipe for $name" ;;
  esac
}
