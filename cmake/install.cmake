# `cmake --install <build> [--prefix <p>]` lays the game out the usual way:
#   <p>/bin/zub                   the launcher (tools/launcher/zub.in);
#                                 /usr/games/zub under /usr
#   <p>/bin/zubpack               the archive tool
#   <p>/libexec/zub/zub           the game itself, started by the launcher
#   <p>/share/games/zub/          interface.zub and the stock *.zbk
#   <p>/share/applications/zub.desktop
#   <p>/share/icons/hicolor/<size>/apps/zub.png
#   <p>/share/metainfo/<id>.metainfo.xml   the software-centre entry
#   <p>/share/man/man6/zub.6.gz, man1/zubpack.1.gz
#   <p>/share/bash-completion/completions/zubpack
#   <p>/share/doc/zub/            copyright and changelog.gz
# The launcher finds the game and the archives relative to its own place, so
# a moved installation keeps working. The stock archives live apart from the
# per-user folder (share/zub under the data home), also with --prefix ~/.local.
include(GNUInstallDirs)

set(zub_game_dir "${CMAKE_INSTALL_LIBEXECDIR}/zub")
set(zub_data_dir "${CMAKE_INSTALL_DATADIR}/games/zub")
set(zub_launcher_dir "${CMAKE_BINARY_DIR}/launcher")
set(zub_docs_dir "${CMAKE_BINARY_DIR}/docs")

# The date of this version: in the manual pages, the AppStream release and the
# Debian changelog.
set(ZUB_RELEASE_DATE 2026-12-21)
# The project's name on the web. It has no home of its own yet: these are
# placeholders in the reserved example domain, to set once it has one. The
# component id names the AppStream file; the screenshots are docs/*.png below
# the URL.
set(ZUB_APPSTREAM_ID "org.example.zub")
set(ZUB_WEB_URL "https://zub.example.org")
set(ZUB_PACKAGE_MAINTAINER "ZUB maintainers <maintainers@users.noreply.c-seed-82ef79f3.example>"
    CACHE STRING "The maintainer of the Debian package, as name <address>")
execute_process(COMMAND date -u -R -d "${ZUB_RELEASE_DATE}"
                OUTPUT_VARIABLE ZUB_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)

if(TARGET zubpack)
  install(TARGETS zubpack RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

if(TARGET zub)
  install(TARGETS zub RUNTIME DESTINATION "${zub_game_dir}")

  # The launcher's folder: under /usr, the distribution's own prefix, it is
  # games/, where Debian keeps the programs of games; under any other prefix
  # the usual bin/, on the PATH also for ~/.local. The choice is made when
  # installing, as the package installs this build under /usr. One launcher
  # is made for each folder, as it finds the rest relative to its place.
  foreach(kind bin games)
    if(kind STREQUAL bin)
      set(launcher_dir "${CMAKE_INSTALL_FULL_BINDIR}")
    else()
      set(launcher_dir "${CMAKE_INSTALL_PREFIX}/games")
    endif()
    file(RELATIVE_PATH ZUB_LAUNCHER_GAME "${launcher_dir}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/zub/zub")
    file(RELATIVE_PATH ZUB_LAUNCHER_STOCK "${launcher_dir}" "${CMAKE_INSTALL_FULL_DATADIR}/games/zub")
    # Where earlier versions kept the stock archives: with --prefix ~/.local
    # that was the per-user folder itself.
    file(RELATIVE_PATH ZUB_LAUNCHER_OLD_STOCK "${launcher_dir}" "${CMAKE_INSTALL_FULL_DATADIR}/zub")
    configure_file("${CMAKE_SOURCE_DIR}/tools/launcher/zub.in" "${zub_launcher_dir}/${kind}/zub" @ONLY)
  endforeach()
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(ZUB_LAUNCHER_KIND games)
      set(ZUB_BINDIR games)
    else()
      set(ZUB_LAUNCHER_KIND bin)
      set(ZUB_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    endif()
    set(ZUB_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/tools/launcher/zub.desktop.in\")
    set(ZUB_DESKTOP_OUTPUT \"${zub_launcher_dir}/zub.desktop\")")
  install(PROGRAMS "${zub_launcher_dir}/\${ZUB_LAUNCHER_KIND}/zub" DESTINATION "\${ZUB_BINDIR}")

  install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake")
  install(FILES "${zub_launcher_dir}/zub.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

  configure_file("${CMAKE_SOURCE_DIR}/tools/launcher/zub.metainfo.xml.in"
                 "${zub_launcher_dir}/${ZUB_APPSTREAM_ID}.metainfo.xml" @ONLY)
  install(FILES "${zub_launcher_dir}/${ZUB_APPSTREAM_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

# Manual pages and the changelog: the version and date filled in, gzipped as
# Debian keeps them (-n: no name or time stamp inside, the same bytes from
# every build).
set(zub_gzipped_docs "")
function(zub_gzipped_doc source name destination)
  configure_file("${source}" "${zub_docs_dir}/${name}" @ONLY)
  add_custom_command(
    OUTPUT "${zub_docs_dir}/${name}.gz"
    COMMAND gzip -9n -c "${zub_docs_dir}/${name}" > "${zub_docs_dir}/${name}.gz"
    DEPENDS "${zub_docs_dir}/${name}"
    COMMENT "Compressing ${name}")
  install(FILES "${zub_docs_dir}/${name}.gz" DESTINATION "${destination}")
  set(zub_gzipped_docs ${zub_gzipped_docs} "${zub_docs_dir}/${name}.gz" PARENT_SCOPE)
endfunction()
if(TARGET zub)
  zub_gzipped_doc("${CMAKE_SOURCE_DIR}/tools/launcher/zub.6.in" zub.6 "${CMAKE_INSTALL_MANDIR}/man6")
endif()
if(TARGET zubpack)
  zub_gzipped_doc("${CMAKE_SOURCE_DIR}/tools/zubpack/zubpack.1.in" zubpack.1 "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${CMAKE_SOURCE_DIR}/tools/zubpack/completion.bash"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME zubpack)
endif()
# The copyright and changelog every Debian package carries.
zub_gzipped_doc("${CMAKE_SOURCE_DIR}/packaging/changelog.in" changelog "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
add_custom_target(zub_docs ALL DEPENDS ${zub_gzipped_docs})

# The stock archives, as content/ packs them into build/play: the interface
# archive and one per category folder (a folder with an info.txt). Only
# these: build/play also holds the game and whatever high scores were played there.
if(TARGET zub_content AND TARGET zubpack)
  file(GLOB zub_category_infos CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*/info.txt")
  set(zub_archives "${CMAKE_BINARY_DIR}/play/interface.zub")
  foreach(info IN LISTS zub_category_infos)
    get_filename_component(category_dir "${info}" DIRECTORY)
    get_filename_component(category "${category_dir}" NAME)
    list(APPEND zub_archives "${CMAKE_BINARY_DIR}/play/${category}.zbk")
  endforeach()
  install(FILES ${zub_archives} DESTINATION "${zub_data_dir}")
endif()

if(TARGET zub_icons)
  foreach(size IN LISTS ZUB_ICON_SIZES)
    install(FILES "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/zub.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
endif()
