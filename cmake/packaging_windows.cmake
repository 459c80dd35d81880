# The Windows installer and portable zip, included from packaging.cmake:
#   cpack -G NSIS   RIVAROZ-<version>-win64.exe (needs makensis on PATH)
#   cpack -G ZIP    RIVAROZ-<version>-win64.zip
# Everything goes into one folder: the launcher finds the fractal programs
# beside itself, and Windows finds no DLL to look for.

install(TARGETS RIVAROZ1 RUNTIME DESTINATION .)
if(RIVAROZ_BUILD_FRACTALS)
  include(${PROJECT_SOURCE_DIR}/fractals/catalog.cmake)
  read_fractal_programs(_fractal_programs)
  install(TARGETS ${_fractal_programs} RUNTIME DESTINATION .)
endif()

# The licences as Windows programs show text files: CRLF and a .txt name.
set(_licences ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows)
foreach(pair "LICENSE:LICENSE.txt" "assets/fonts/LobsterTwo-OFL.txt:LobsterTwo-OFL.txt"
             "assets/fonts/DancingScript-OFL.txt:DancingScript-OFL.txt")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ ${PROJECT_SOURCE_DIR}/${from} _text)
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REPLACE "\n" "\r\n" _text "${_text}")
  file(WRITE ${_licences}/${to} "${_text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${from})
  install(FILES ${_licences}/${to} DESTINATION .)
endforeach()

string(TOLOWER ${CMAKE_SYSTEM_PROCESSOR} _processor)
if(_processor MATCHES "amd64|x86_64")
  set(_windows_arch win64)
else()
  set(_windows_arch win32)
endif()

set(CPACK_GENERATOR "NSIS;ZIP")
# The Release programs are linked stripped; stripping again would only stamp
# a new time in each package's copy.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PACKAGE_FILE_NAME "RIVAROZ-${PROJECT_VERSION}-${_windows_arch}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY RIVAROZ)
set(CPACK_RESOURCE_FILE_LICENSE ${_licences}/LICENSE.txt)
# The Start-menu shortcut "RIVAROZ" to the launcher.
set(CPACK_PACKAGE_EXECUTABLES RIVAROZ1 RIVAROZ)

# Installed programs list it under the name and version of the launcher's
# version record (ProductName "RIVAROZ", 1.0.0.0).
set(CPACK_NSIS_PACKAGE_NAME RIVAROZ)
set(CPACK_NSIS_DISPLAY_NAME RIVAROZ)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY RIVAROZ)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME RIVAROZ1.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/app.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/app.ico)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN RIVAROZ1.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_NSIS_CONTACT ${CPACK_PACKAGE_CONTACT})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

if(_windows_arch STREQUAL "win64")
  # A 64-bit installer for the 64-bit programs: it writes to the 64-bit
  # registry and Program Files, and runs where no 32-bit subsystem is.
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
else()
  set(CPACK_NSIS_DEFINES "Unicode true")
endif()
string(APPEND CPACK_NSIS_DEFINES "\n  !include FileFunc.nsh")
# The uninstaller removes the key of the program but leaves its maker's key;
# gone too once it is empty.
string(APPEND CPACK_NSIS_DEFINES "
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
FunctionEnd")

# The size shown in the installed programs list, in KiB.
set(_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  WriteRegDWORD SHCTX \"${_uninstall_key}\" \"EstimatedSize\" \"$0\"")
# Texts above reach the NSIS script as written.
set(CPACK_VERBATIM_VARIABLES ON)
