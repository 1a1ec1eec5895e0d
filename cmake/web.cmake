# The browser build, with cmake/toolchain-emscripten.cmake against the
# library cache of scripts/windows/build-libs.sh --target web
# (scripts/build-web.sh configures it). It gives the game and its page in
# build-web/dist/, files any static web server hands out as they are:
#
#   index.html, zub-page.js, zub-page.css   the page (packaging/web/)
#   zub.js, zub.wasm                        the game
#   zub.data                                the files preloaded into the
#                                           game's folder /zub: the stock
#                                           archives, the overlay's font
#   licences/                               the project's and every library's
#
# As for Windows, what runs at build time runs on the build machine: the
# icon is drawn and the stock content made and packed by a Linux build of
# this project, named by ZUB_HOST_BUILD.

if(NOT ZUB_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs the library cache: -DZUB_WEB_PREFIX=... "
                      "(bash scripts/windows/build-libs.sh --target web prints it)")
endif()
set(ZUB_HOST_BUILD "" CACHE PATH "A Linux build folder of this project: its zubicon, and play/")
if(NOT EXISTS "${ZUB_HOST_BUILD}/zubicon" OR NOT EXISTS "${ZUB_HOST_BUILD}/play/interface.zub")
  message(FATAL_ERROR "The browser build needs a Linux build with zubicon and the stock content: "
                      "-DZUB_HOST_BUILD=<folder> (scripts/build-web.sh makes one)")
endif()
add_executable(zubicon IMPORTED)
set_target_properties(zubicon PROPERTIES IMPORTED_LOCATION "${ZUB_HOST_BUILD}/zubicon")

# The game's folder in the page: the stock archives with the marker of an
# installed game, so that it plays in the player's folder (kept in the
# browser's storage) as it does installed on Windows, and the overlay's font.
set(web_game_folder /zub)
set(web_overlay_font "${ZUB_FONT_DIR}/DejaVuSansMono.ttf")
set(ZUB_FONT_DIR "${web_game_folder}/fonts")

add_subdirectory(src)

set(web_dist "${CMAKE_BINARY_DIR}/dist")
set(web_stock "${CMAKE_BINARY_DIR}/stock")
set(web_stock_files "")
foreach(archive IN LISTS ZUB_STOCK_ARCHIVES)
  add_custom_command(
    OUTPUT "${web_stock}/${archive}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${ZUB_HOST_BUILD}/play/${archive}" "${web_stock}/${archive}"
    DEPENDS "${ZUB_HOST_BUILD}/play/${archive}"
    COMMENT "Copying ${archive} from the Linux build"
    VERBATIM)
  list(APPEND web_stock_files "${web_stock}/${archive}")
endforeach()
add_custom_command(
  OUTPUT "${web_stock}/installed.txt" "${web_stock}/fonts/DejaVuSansMono.ttf"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${web_stock}/fonts"
  COMMAND "${CMAKE_COMMAND}" -E echo "ZUB in the browser" > "${web_stock}/installed.txt"
  COMMAND "${CMAKE_COMMAND}" -E copy "${web_overlay_font}" "${web_stock}/fonts/DejaVuSansMono.ttf"
  DEPENDS "${web_overlay_font}"
  COMMENT "The marker and the overlay's font for the page"
  VERBATIM)
list(APPEND web_stock_files "${web_stock}/installed.txt" "${web_stock}/fonts/DejaVuSansMono.ttf")
add_custom_target(zub_web_stock DEPENDS ${web_stock_files})

# The game: one yield a frame under ASYNCIFY (platform_sdl_web.cpp), the
# player's folder in IndexedDB (IDBFS), the stock preloaded. The page
# starts main itself, as an asynchronous call: the runtime does not see a
# main that returns after it has yielded, the page does, and ends the
# program with exit (its exit handlers, then the page's end). SDL's audio
# resumes the browser's audio context at the first key.
# (The JavaScript names begin with $, which make and the shell would take:
# they go to emcc in a file.)
set(web_library_funcs "${CMAKE_BINARY_DIR}/library_funcs.json")
file(WRITE "${web_library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_dependencies(zub zub_web_stock)
set_target_properties(zub PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${web_dist}" SUFFIX ".js"
  LINK_DEPENDS "${web_stock_files}")
# ASYNCIFY_IGNORE_INDIRECT (a quarter of the module less): only the direct
# calls that lead to a yield are instrumented, so no yield may be reached
# through a function pointer. The yields are the present's wait for the next
# frame and the message box, both reached by direct calls from main; the
# browser's files never yield (platform_web_files.cpp's flush).
target_link_options(zub PRIVATE
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINVOKE_RUN=0 "-sEXPORTED_FUNCTIONS=[_main,_exit]" "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  --preload-file "${web_stock}@${web_game_folder}")

# The licences beside the game: the project's, every library's as Debian
# states it, the font's.
file(GLOB web_licences "${ZUB_WEB_PREFIX}/share/copyright/*.txt")
file(MAKE_DIRECTORY "${web_dist}/licences")
configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright" "${web_dist}/licences/COPYRIGHT.txt" COPYONLY)
set(WEB_LICENCE_LINKS "<a href=\"licences/COPYRIGHT.txt\">ZUB</a>")
foreach(licence IN LISTS web_licences)
  get_filename_component(licence_name "${licence}" NAME)
  get_filename_component(library "${licence}" NAME_WE)
  configure_file("${licence}" "${web_dist}/licences/${licence_name}" COPYONLY)
  string(APPEND WEB_LICENCE_LINKS ", <a href=\"licences/${licence_name}\">${library}</a>")
endforeach()
configure_file(/usr/share/doc/fonts-dejavu-core/copyright "${web_dist}/licences/fonts-dejavu.txt" COPYONLY)
string(APPEND WEB_LICENCE_LINKS ", <a href=\"licences/fonts-dejavu.txt\">DejaVu fonts</a>")
# The notes name the licences' full texts in the system's common licences
# (LGPL-2.1 for libxmp and SDL2, ...): those texts go beside them.
set(web_common_licences "")
foreach(note IN LISTS web_licences ITEMS /usr/share/doc/fonts-dejavu-core/copyright)
  file(STRINGS "${note}" lines REGEX "/usr/share/common-licenses/[A-Za-z0-9.+-]+")
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9]" named "${lines}")
  list(APPEND web_common_licences ${named})
endforeach()
list(REMOVE_DUPLICATES web_common_licences)
foreach(text IN LISTS web_common_licences)
  if(EXISTS "${text}")
    get_filename_component(text_name "${text}" NAME)
    configure_file("${text}" "${web_dist}/licences/${text_name}.txt" COPYONLY)
  endif()
endforeach()

# The page (packaging/web/), told the game's folder and the stock archives,
# which are not among the player's added categories.
set(WEB_GAME_FOLDER "${web_game_folder}")
set(WEB_STOCK_LIST "${ZUB_STOCK_ARCHIVES}")
foreach(file IN ITEMS index.html zub-page.js zub-page.css)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/web/${file}" "${web_dist}/${file}" @ONLY)
endforeach()
