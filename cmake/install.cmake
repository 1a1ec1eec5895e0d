# `cmake --install <build> [--prefix <p>]` lays the game out the usual way:
#   <p>/bin/zub                   the launcher (tools/launcher/zub.in)
#   <p>/bin/zubpack               the archive tool
#   <p>/libexec/zub/zub           the game itself, started by the launcher
#   <p>/share/zub/                interface.zub and the stock *.zbk
#   <p>/share/applications/zub.desktop
#   <p>/share/icons/hicolor/<size>/apps/zub.png
# The launcher finds the game and the archives relative to its own place, so
# a moved installation keeps working.
include(GNUInstallDirs)

set(zub_game_dir "${CMAKE_INSTALL_LIBEXECDIR}/zub")
set(zub_data_dir "${CMAKE_INSTALL_DATADIR}/zub")
set(zub_launcher_dir "${CMAKE_BINARY_DIR}/launcher")

if(TARGET zubpack)
  install(TARGETS zubpack RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

if(TARGET zub)
  install(TARGETS zub RUNTIME DESTINATION "${zub_game_dir}")

  file(RELATIVE_PATH ZUB_LAUNCHER_GAME "${CMAKE_INSTALL_FULL_BINDIR}"
       "${CMAKE_INSTALL_FULL_LIBEXECDIR}/zub/zub")
  file(RELATIVE_PATH ZUB_LAUNCHER_STOCK "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/zub")
  configure_file("${CMAKE_SOURCE_DIR}/tools/launcher/zub.in" "${zub_launcher_dir}/zub" @ONLY)
  install(PROGRAMS "${zub_launcher_dir}/zub" DESTINATION "${CMAKE_INSTALL_BINDIR}")

  install(CODE "
    set(ZUB_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/tools/launcher/zub.desktop.in\")
    set(ZUB_DESKTOP_OUTPUT \"${zub_launcher_dir}/zub.desktop\")
    set(ZUB_BINDIR \"${CMAKE_INSTALL_BINDIR}\")")
  install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake")
  install(FILES "${zub_launcher_dir}/zub.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
endif()

# The stock archives, as content/ packs them into build/play: the interface
# archive and one per category folder (a folder with an info.txt). Only
# these: build/play also holds the game and whatever high scores were played there.
if(ZUB_CONTENT)
  list(TRANSFORM ZUB_STOCK_ARCHIVES PREPEND "${CMAKE_BINARY_DIR}/play/" OUTPUT_VARIABLE zub_archives)
  install(FILES ${zub_archives} DESTINATION "${zub_data_dir}")
endif()

if(TARGET zub_icons)
  foreach(size IN LISTS ZUB_ICON_SIZES)
    install(FILES "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/zub.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
endif()
