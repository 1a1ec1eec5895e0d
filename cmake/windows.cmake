# The Windows build, cross-built on Linux with cmake/toolchain-mingw64.cmake
# against the library cache of scripts/windows/build-libs.sh
# (scripts/build-windows.sh configures it).
#
# What runs at build time runs on the build machine: the icon is drawn and
# the stock content made and packed by a Linux build of this project, named
# by ZUB_HOST_BUILD. Its archives are the Windows build's too (they are the
# same on every system).
#
# The Windows programs run under Wine: ctest starts them through the
# emulator below, in a Wine prefix the test run makes once.

if(NOT ZUB_WIN64_PREFIX)
  message(FATAL_ERROR "The Windows build needs the library cache: -DZUB_WIN64_PREFIX=... "
                      "(bash scripts/windows/build-libs.sh prints it)")
endif()
set(ZUB_HOST_BUILD "" CACHE PATH "A Linux build folder of this project: its zubicon and zubpack, and play/")
if(NOT EXISTS "${ZUB_HOST_BUILD}/zubicon" OR NOT EXISTS "${ZUB_HOST_BUILD}/zubpack")
  message(FATAL_ERROR "The Windows build needs a Linux build with zubicon and zubpack: "
                      "-DZUB_HOST_BUILD=<folder> (scripts/build-windows.sh makes one)")
endif()

enable_language(RC)

# SDL's package files rename main to SDL_main (-Dmain=SDL_main) and name
# SDL2main, whose WinMain calls it, and -mwindows. The programs here keep
# their own main, and only zub and vuvedemo are of the GUI subsystem
# (WIN32_EXECUTABLE): zubpack and the test programs are console programs.
foreach(package IN ITEMS SDL2 SDL2_MIXER SDL2_TTF)
  get_target_property(compile_options PkgConfig::${package} INTERFACE_COMPILE_OPTIONS)
  if(compile_options)
    list(REMOVE_ITEM compile_options "-Dmain=SDL_main")
    set_target_properties(PkgConfig::${package} PROPERTIES INTERFACE_COMPILE_OPTIONS "${compile_options}")
  endif()
  get_target_property(libraries PkgConfig::${package} INTERFACE_LINK_LIBRARIES)
  list(FILTER libraries EXCLUDE REGEX "SDL2main")
  set_target_properties(PkgConfig::${package} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
  get_target_property(options PkgConfig::${package} INTERFACE_LINK_OPTIONS)
  if(options)
    list(REMOVE_ITEM options "-mwindows")
    set_target_properties(PkgConfig::${package} PROPERTIES INTERFACE_LINK_OPTIONS "${options}")
  endif()
endforeach()

# The host tools, under the names the Linux build gives its own.
add_executable(zubicon IMPORTED)
set_target_properties(zubicon PROPERTIES IMPORTED_LOCATION "${ZUB_HOST_BUILD}/zubicon")

# The programs' icon in the sizes Windows shows, drawn by the build
# machine's zubicon; the installer takes the same icon.
set(ZUB_WINDOWS_ICON "${CMAKE_BINARY_DIR}/zub.ico")
add_custom_command(
  OUTPUT "${ZUB_WINDOWS_ICON}"
  COMMAND zubicon 256 "${ZUB_WINDOWS_ICON}"
  DEPENDS zubicon
  COMMENT "Drawing the program's icon file"
  VERBATIM)
add_custom_target(zub_windows_icon DEPENDS "${ZUB_WINDOWS_ICON}")
# The version where Windows wants four numbers (0.1 is 0.1.0.0).
string(REPLACE "." ";" zub_version_parts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST zub_version_parts 0 4 zub_version_parts)
list(JOIN zub_version_parts "." ZUB_VERSION_NUMBERS)

# zub_windows_resources(TARGET DESCRIPTION): the icon and the version
# resource of one of the programs (src/program.rc.in), compiled with windres.
function(zub_windows_resources target description)
  set(ZUB_ICON_FILE "${ZUB_WINDOWS_ICON}")
  set(ZUB_RC_NAME "${target}")
  set(ZUB_RC_DESCRIPTION "${description}")
  string(REPLACE "." "," ZUB_VERSION_COMMAS "${ZUB_VERSION_NUMBERS}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/src/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${ZUB_WINDOWS_ICON}")
  add_dependencies(${target} zub_windows_icon)
endfunction()
add_executable(zubpack_host IMPORTED)
set_target_properties(zubpack_host PROPERTIES IMPORTED_LOCATION "${ZUB_HOST_BUILD}/zubpack")

# The DLLs the programs load, from the cache: copied beside them into the
# play folder and the dist, found through WINEPATH by the tests.
file(GLOB ZUB_WIN64_DLLS "${ZUB_WIN64_PREFIX}/bin/*.dll")
list(SORT ZUB_WIN64_DLLS)

# The Wine prefix of a test run: made by the wine_prefix fixture's setup,
# ended and removed by its cleanup (tests/support/wine_prefix.sh).
set(ZUB_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
string(REPLACE "/" "\\" ZUB_WIN64_DLL_PATH "Z:${ZUB_WIN64_PREFIX}/bin")
set(ZUB_WINE_RUN "${CMAKE_BINARY_DIR}/wine_run.sh")
configure_file("${PROJECT_SOURCE_DIR}/tests/support/wine_run.sh.in" "${ZUB_WINE_RUN}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZUB_WINE_RUN}")

# The dist (windows_dist.cmake makes it; the installer test installs it).
set(ZUB_DIST_NAME "zub-${ZUB_VERSION_NAME}-win64")
set(ZUB_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(ZUB_DIST_STAGE "${ZUB_DIST_DIR}/${ZUB_DIST_NAME}")
set(ZUB_DIST_ZIP "${ZUB_DIST_DIR}/${ZUB_DIST_NAME}.zip")
set(ZUB_DIST_SETUP "${ZUB_DIST_DIR}/${ZUB_DIST_NAME}-setup.exe")
# The source of the LGPL libraries, handed out beside the zip and the installer.
set(ZUB_DIST_SOURCES "${ZUB_DIST_DIR}/${ZUB_DIST_NAME}-sources.zip")

# zub_wine_test(NAME): a test that starts Windows programs runs in the
# run's prefix, one at a time: each ends the prefix's wineserver when it
# ends, which would take the programs of another with it.
function(zub_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_prefix)
endfunction()

# mingw-w64's own C99 printf family, which takes %zu and %lld as Linux does
# (the system's msvcrt does not).
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
