# Installing and packaging. Included last from the top CMakeLists.txt, after
# every target has its install() rules.
#   Linux:   cmake --build build, then cmake --install build [--prefix ~/.local]
#            or (in build) cpack -G DEB
#   Windows: cmake/packaging_windows.cmake (NSIS installer and ZIP)
include(GNUInstallDirs)

set(RIVAROZ_APP_ID org.rivaroz.Rivaroz)

# cpack packages what the build made instead of building every target
# (tests and benchmarks included) once more: build first, then cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME rivaroz)
set(CPACK_PACKAGE_VENDOR "The RIVAROZ developers")
set(CPACK_PACKAGE_CONTACT "The RIVAROZ developers <rivaroz@rivaroz.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://rivaroz.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher for eleven animated 3D fractal programs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
  endif()
  include(CPack)
  return()
endif()

# Desktop integration: menu entry, AppStream data, icons and manual page.
set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
install(FILES ${_linux}/${RIVAROZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_linux}/${RIVAROZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${RIVAROZ_APP_ID}.png)
endforeach()

# Manual pages and the changelog travel compressed, as Debian expects.
set(_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gz})
foreach(pair "rivaroz.6:rivaroz.6.gz" "changelog:changelog.Debian.gz")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  execute_process(COMMAND gzip -9 -n -c ${_linux}/${from} OUTPUT_FILE ${_gz}/${to} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_linux}/${from})
endforeach()
install(FILES ${_gz}/rivaroz.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_linux}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Only the package carries its changelog and lintian overrides; a plain
# `cmake --install` leaves them out.
install(FILES ${_gz}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${_linux}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rivaroz
        COMPONENT debian EXCLUDE_FROM_ALL)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "RIVAROZ is a small launcher, in Spanish, for a collection of animated 3D
fractals. Its window is a thin menu strip in the top-left corner of the
screen; every menu item starts a fractal program in a window of its own:
escape-time sets, quaternion Julia sets, folding and IFS solids, a tree, a
strange attractor and a fractal island, rendered on the processor.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The stand-ins for the decorative faces the windows name, and Qt's own
# texts (the save dialog's) in Spanish.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation, fonts-lobster, fonts-dancingscript, qt6-translations-l10n")
# Windows programs placed at the drive path are started through Wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One package holding the programs (Unspecified) and the Debian extras.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

include(CPack)
