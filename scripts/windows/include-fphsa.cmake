# Included before the SDL2_mixer project: its Findlibxmp.cmake uses
# find_package_handle_standard_args without including the module.
include(FindPackageHandleStandardArgs)
