# Building for the browser with Debian's emscripten, against the libraries
# scripts/windows/build-libs.sh --target web builds into its cache. Give the
# cache folder as -DZUB_WEB_PREFIX=... or in the environment variable of the
# same name; scripts/build-web.sh does.
set(ZUB_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Debian's emscripten")
include("${ZUB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# emcc's JavaScript optimizer loads acorn from the system's node modules,
# which node finds only through NODE_PATH: every compile and link is given it.
foreach(language IN ITEMS C CXX)
  set(CMAKE_${language}_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
  set(CMAKE_${language}_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endforeach()

if(NOT ZUB_WEB_PREFIX AND DEFINED ENV{ZUB_WEB_PREFIX})
  set(ZUB_WEB_PREFIX "$ENV{ZUB_WEB_PREFIX}")
endif()
# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUB_WEB_PREFIX)

# Headers, libraries and package files come from emscripten's sysroot and
# the library cache only. The sysroot's own SDL2 package names emscripten's
# port, which downloads its sources: the cache's is found first.
if(ZUB_WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${ZUB_WEB_PREFIX}")
  list(PREPEND CMAKE_PREFIX_PATH "${ZUB_WEB_PREFIX}")
  if(EXISTS "${ZUB_WEB_PREFIX}/lib/cmake/SDL2")
    set(SDL2_DIR "${ZUB_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${ZUB_WEB_PREFIX}/lib/pkgconfig:${ZUB_WEB_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
