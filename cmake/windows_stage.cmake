# Lays out the Windows dist folder and its zip, at build time:
#
#   cmake -DSTAGE=DIR -DSTRIP=STRIP -DPROGRAMS=... -DDLLS=... -DDATA=...
#         -DLICENCES=... -DNSH=FILE -DZIP=FILE -P windows_stage.cmake
#
# STAGE gets the programs and DLLs (stripped), the data files, and
# licences/ with the files of the folder LICENCES; NSH the installer's file lists
# (macros InstallFiles and UninstallFiles) and its size; ZIP the folder.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/licences")

foreach(file IN LISTS PROGRAMS DLLS DATA)
  file(COPY "${file}" DESTINATION "${STAGE}")
endforeach()
foreach(file IN LISTS PROGRAMS DLLS)
  get_filename_component(name "${file}" NAME)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${STAGE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${STAGE}/${name}")
  endif()
endforeach()
file(GLOB licences "${LICENCES}/*")
foreach(file IN LISTS licences)
  file(COPY "${file}" DESTINATION "${STAGE}/licences")
endforeach()

# The installer installs exactly these files and removes exactly them.
file(GLOB_RECURSE staged RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT staged)
set(install_lines "")
set(uninstall_lines "")
set(size 0)
set(folder "")
foreach(relative IN LISTS staged)
  get_filename_component(subfolder "${relative}" DIRECTORY)
  if(NOT subfolder STREQUAL folder)
    set(folder "${subfolder}")
    if(folder STREQUAL "")
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(REPLACE "/" "\\" windows_folder "${folder}")
      string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    endif()
  endif()
  string(REPLACE "/" "\\" windows_name "${relative}")
  string(APPEND install_lines "  File \"${STAGE}/${relative}\"\n")
  string(APPEND uninstall_lines "  Delete \"$INSTDIR\\${windows_name}\"\n")
  file(SIZE "${STAGE}/${relative}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
math(EXPR size_kb "(${size} + 1023) / 1024")
file(WRITE "${NSH}"
  "; Made by windows_stage.cmake from ${STAGE}\n"
  "!define SIZE_KB ${size_kb}\n"
  "!macro InstallFiles\n${install_lines}  SetOutPath \"$INSTDIR\"\n!macroend\n"
  "!macro UninstallFiles\n${uninstall_lines}!macroend\n")

get_filename_component(dist "${STAGE}" DIRECTORY)
get_filename_component(stage_name "${STAGE}" NAME)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${stage_name}"
  WORKING_DIRECTORY "${dist}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()
