# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX
# thread model), against the libraries scripts/windows/build-libs.sh builds
# into its cache. Give the cache folder as -DZUB_WIN64_PREFIX=... or in the
# environment variable of the same name; scripts/build-windows.sh does.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUB_WIN64_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUB_WIN64_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUB_WIN64_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUB_WIN64_TRIPLE}-windres)

if(NOT ZUB_WIN64_PREFIX AND DEFINED ENV{ZUB_WIN64_PREFIX})
  set(ZUB_WIN64_PREFIX "$ENV{ZUB_WIN64_PREFIX}")
endif()
# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZUB_WIN64_PREFIX)

# Headers, libraries and package files come from the mingw-w64 tree and the
# library cache only, never from the Linux system; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZUB_WIN64_TRIPLE})
if(ZUB_WIN64_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZUB_WIN64_PREFIX}")
  list(APPEND CMAKE_PREFIX_PATH "${ZUB_WIN64_PREFIX}")
  # pkg-config reads the cache's .pc files alone.
  set(ENV{PKG_CONFIG_LIBDIR} "${ZUB_WIN64_PREFIX}/lib/pkgconfig:${ZUB_WIN64_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No mingw runtime DLL beside the programs: the GCC runtime, the C++ library
# and winpthread are linked into every program and DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
