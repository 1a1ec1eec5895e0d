# The Windows dist, in build/dist/ (part of the build):
#   zub-<version>-win64/            the portable folder: the programs, their
#                                   DLLs, the stock archives, the read-me
#                                   and the licences; it plays and writes
#                                   where it is
#   zub-<version>-win64.zip         that folder, zipped
#   zub-<version>-win64-setup.exe   the installer (packaging/windows/installer.nsi)
#   zub-<version>-win64-sources.zip the source of the LGPL libraries
# (Their names are set in windows.cmake, for the tests.)

find_program(ZUB_MAKENSIS makensis REQUIRED)

# Text for Windows: CRLF line ends.
configure_file(packaging/windows/README.txt.in "${CMAKE_BINARY_DIR}/packaging/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/copyright "${CMAKE_BINARY_DIR}/packaging/COPYRIGHT.txt" @ONLY NEWLINE_STYLE CRLF)
# The installed game's "ZUB category tools" (not in the zip: the portable
# game's folder is where its categories go).
set(dist_tools "${CMAKE_BINARY_DIR}/packaging/category-tools.cmd")
configure_file(packaging/windows/category-tools.cmd "${dist_tools}" @ONLY NEWLINE_STYLE CRLF)

# ZUB's licence, the libraries' licences and the source of the LGPL ones
# (scripts/windows/licences.sh), from the library cache.
set(dist_licences "${CMAKE_BINARY_DIR}/licences")
add_custom_command(
  OUTPUT "${dist_licences}/LICENSE.txt" "${dist_licences}/licences/README.txt" "${ZUB_DIST_SOURCES}"
  COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/windows/licences.sh" "${ZUB_WIN64_PREFIX}" "${dist_licences}"
          "${ZUB_DIST_SOURCES}"
  DEPENDS "${PROJECT_SOURCE_DIR}/scripts/windows/licences.sh" "${PROJECT_SOURCE_DIR}/scripts/windows/libraries.txt"
          "${PROJECT_SOURCE_DIR}/LICENSE" "${ZUB_WIN64_PREFIX}/versions.txt"
  COMMENT "Gathering the licences and the LGPL libraries' source"
  VERBATIM)

set(dist_archives "")
foreach(archive IN LISTS ZUB_STOCK_ARCHIVES)
  list(APPEND dist_archives "${CMAKE_BINARY_DIR}/play/${archive}")
endforeach()
set(dist_data ${dist_archives} "${CMAKE_BINARY_DIR}/packaging/README.txt" "${CMAKE_BINARY_DIR}/packaging/COPYRIGHT.txt"
  "${dist_licences}/LICENSE.txt")
set(dist_programs $<TARGET_FILE:zub> $<TARGET_FILE:zubpack> $<TARGET_FILE:vuvedemo>)
set(dist_nsh "${CMAKE_BINARY_DIR}/packaging/files.nsh")

add_custom_command(
  OUTPUT "${ZUB_DIST_ZIP}" "${dist_nsh}"
  COMMAND "${CMAKE_COMMAND}" -DSTAGE=${ZUB_DIST_STAGE} -DSTRIP=${CMAKE_STRIP}
          "-DPROGRAMS=${dist_programs}" "-DDLLS=${ZUB_WIN64_DLLS}" "-DDATA=${dist_data}"
          "-DLICENCES=${dist_licences}/licences" -DNSH=${dist_nsh} -DZIP=${ZUB_DIST_ZIP}
          -P "${PROJECT_SOURCE_DIR}/cmake/windows_stage.cmake"
  DEPENDS zub zubpack vuvedemo zub_content ${ZUB_WIN64_DLLS} ${dist_data} "${dist_licences}/licences/README.txt"
          "${PROJECT_SOURCE_DIR}/cmake/windows_stage.cmake"
  COMMENT "Laying out ${ZUB_DIST_NAME} and its zip"
  VERBATIM)

set(nsis_icon "")
if(ZUB_WINDOWS_ICON)
  set(nsis_icon "-DICON=${ZUB_WINDOWS_ICON}")
endif()
add_custom_command(
  OUTPUT "${ZUB_DIST_SETUP}"
  COMMAND "${ZUB_MAKENSIS}" -V2 -NOCD -DVERSION=${ZUB_VERSION_NAME} -DVERSION_NUMBERS=${ZUB_VERSION_NUMBERS}
          -DSTAGE=${ZUB_DIST_STAGE}
          -DFILES=${dist_nsh} -DTOOLS=${dist_tools} -DOUTFILE=${ZUB_DIST_SETUP} ${nsis_icon}
          "${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi"
  DEPENDS "${ZUB_DIST_ZIP}" "${dist_nsh}" "${dist_tools}" "${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi"
          ${ZUB_WINDOWS_ICON}
  COMMENT "Making the installer ${ZUB_DIST_NAME}-setup.exe"
  VERBATIM)

add_custom_target(zub_dist ALL DEPENDS "${ZUB_DIST_ZIP}" "${ZUB_DIST_SETUP}" "${ZUB_DIST_SOURCES}")
