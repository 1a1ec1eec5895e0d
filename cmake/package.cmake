# `cpack -G DEB` in the build folder: the Debian package of what
# `cmake --install` lays out, under /usr (see install.cmake). Its
# dependencies come from the binaries (dpkg-shlibdeps), plus the font of the
# frames-per-second line.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zub)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${ZUB_PACKAGE_MAINTAINER}")
# The install scripts see the final prefix (the desktop entry names the
# launcher under it) and stage through DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz game about the demo scene")
# The extended description: two sentences on what the game is.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZUB, the ultimate scene game, asks ten multiple-choice questions of a
category against a ten-second timer bar, scores by speed and keeps each
category's eight best in a table, with tracker music throughout.
Categories are archive files that anyone can make with the included tool
zubpack and drop into the game's folder.")
# Files and folders with the usual modes whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
