# SPDX-License-Identifier: GPL-3.0-or-later
# The folder a Windows user gets, laid out as windeployqt would (Qt's tool is not built by a
# cross build): beside the programs the Qt DLLs they and the plugins below need, the platform,
# image-format and style plugins, the QML modules the interface imports, the MinGW runtime
# DLLs, all stripped, and a qt.conf pointing Qt at them. `cmake --install` makes it; the NSIS
# installer packs it.
get_filename_component(ORVANTA_QT_PREFIX "${Qt5_DIR}/../../.." ABSOLUTE)
if(NOT ORVANTA_MINGW_RUNTIME_DIRS)
  get_filename_component(compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
  set(ORVANTA_MINGW_RUNTIME_DIRS ${compiler_dir})
endif()

# The offscreen platform too: for headless runs (the tests, the start-up benchmark).
set(qt_plugins
  platforms/qwindows.dll platforms/qoffscreen.dll
  imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll imageformats/qsvg.dll
  iconengines/qsvgicon.dll
  styles/qwindowsvistastyle.dll)
foreach(plugin IN LISTS qt_plugins)
  get_filename_component(dir ${plugin} DIRECTORY)
  install(FILES ${ORVANTA_QT_PREFIX}/plugins/${plugin} DESTINATION ${CMAKE_INSTALL_BINDIR}/${dir})
endforeach()

# What the documents under qml/ import, with what those modules import in turn. Controls.2 is
# no longer imported (the documents use its templates alone) and stays until the Windows
# install is checked without it.
set(qml_modules QtQml QtQuick.2 QtQuick/Window.2 QtQuick/Controls.2 QtQuick/Templates.2
  Qt/labs/platform QtGraphicalEffects)
foreach(module IN LISTS qml_modules)
  get_filename_component(dir ${CMAKE_INSTALL_BINDIR}/qml/${module} DIRECTORY)
  install(DIRECTORY ${ORVANTA_QT_PREFIX}/qml/${module} DESTINATION ${dir}
    PATTERN "*.qmltypes" EXCLUDE
    PATTERN "designer" EXCLUDE
    # Of Qt Quick Controls' styles only the default one is shipped.
    PATTERN "Controls.2/Fusion" EXCLUDE
    PATTERN "Controls.2/Imagine" EXCLUDE
    PATTERN "Controls.2/Material" EXCLUDE
    PATTERN "Controls.2/Universal" EXCLUDE)
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qt.conf CONTENT
"[Paths]
Prefix = .
Plugins = .
Qml2Imports = qml
")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})

# The DLLs, found by what each program and plugin imports, Windows' own left to Windows.
install(CODE "
  set(ORVANTA_DEPLOY_DIR \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(ORVANTA_DLL_DIRS \"${ORVANTA_QT_PREFIX}/bin;${ORVANTA_MINGW_RUNTIME_DIRS}\")
  set(ORVANTA_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(ORVANTA_STRIP \"${CMAKE_STRIP}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/deploy-dlls.cmake\")
")
