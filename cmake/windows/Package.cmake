# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer, made by CPack's NSIS generator from the install rules (the deployed
# folder):  cpack -G NSIS  (scripts/package windows). orvanta-VERSION-win64.exe installs into
# Program Files with a Start-menu entry and an uninstaller; /S installs without questions.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration utility for magnetic-switch keyboards")
set(CPACK_PACKAGE_FILE_NAME orvanta-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvanta)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvanta)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/packaging/windows/licence.txt)
# The Start-menu entry: bin\orvanta.exe as "Orvanta".
set(CPACK_PACKAGE_EXECUTABLES orvanta Orvanta)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for the 64-bit program: it sees the 64-bit registry and Program Files, and
# needs no 32-bit Windows layer (Wine's wine64 has none).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_DISPLAY_NAME Orvanta)
set(CPACK_NSIS_PACKAGE_NAME Orvanta)
set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/app/orvanta.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/app/orvanta.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\orvanta.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_STRIP_FILES ON)
include(CPack)
