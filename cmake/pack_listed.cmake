# Packs the files a list names into an archive, at build time:
#   cmake -DZUBPACK=tool -DLIST=file -DARCHIVE=out.zbk -P pack_listed.cmake
# The list holds one file name a line, relative to the folder named like the
# list without its extension; the archive gets them in that order.
file(STRINGS "${LIST}" names)
get_filename_component(list_dir "${LIST}" DIRECTORY)
get_filename_component(folder "${LIST}" NAME_WLE)
set(files "")
foreach(name IN LISTS names)
  list(APPEND files "${list_dir}/${folder}/${name}")
endforeach()
# The build checks the archive in a step of its own.
execute_process(COMMAND "${ZUBPACK}" create --no-check "${ARCHIVE}" ${files} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zubpack could not pack ${ARCHIVE}")
endif()
