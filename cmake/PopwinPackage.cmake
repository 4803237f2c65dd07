# `make deb`: one Debian package of everything `make install` installs, under
# /usr, named, versioned and described from the top-level project() call. Its
# dependencies are those of the programs, worked out from their libraries by
# dpkg-shlibdeps; building against the library wants the compiler and the
# curses headers besides, which it suggests.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME popwin)
set(CPACK_PACKAGE_VERSION "${popwin_VERSION}")
set(CPACK_PACKAGE_VENDOR "The popwin developers")
set(CPACK_PACKAGE_CONTACT "${POPWIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${popwin_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A C++20 library of stacked, framed, shadowed and titled pop-up text windows
on an emulated PC text screen of 80x25 cells in code page 437, shown live in
the terminal, with popwin-demo, popwin-desk and popwin-script.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xterm-direct and the other direct-colour descriptions come from there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "g++, cmake | pkg-config, libncurses-dev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A package's programs carry no symbols; a debugger wants a build of its own.
set(CPACK_STRIP_FILES ON)
include(CPack)
