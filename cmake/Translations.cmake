# SPDX-License-Identifier: GPL-3.0-or-later
# The window's texts are written in Chinese in qsTr() (QML) and tr() (C++); translations/ holds
# their translations, compiled into the resources by app/. `cmake --build <dir> --target lupdate`
# brings translations/orvanta_en.ts up to date with the sources: new texts arrive unfinished,
# texts gone from the sources leave. It is not part of the build, which would rewrite a file
# of the source tree; the translations test says when it is due.
set(ORVANTA_TRANSLATIONS ${CMAKE_SOURCE_DIR}/translations/orvanta_en.ts)
# No source locations: the file then changes only when texts do, not whenever a line moves.
set(ORVANTA_LUPDATE_ARGS
  -locations none -no-obsolete -source-language zh_CN -target-language en
  -extensions qml,js,cpp,h
  ${CMAKE_SOURCE_DIR}/qml ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/device
  ${CMAKE_SOURCE_DIR}/keys ${CMAKE_SOURCE_DIR}/workers)
# The core's texts that reach the window are written in English, as orvanta-ctl prints them;
# translations/orvanta_zh.ts holds their Chinese for the Chinese window.
set(ORVANTA_CORE_TRANSLATIONS ${CMAKE_SOURCE_DIR}/translations/orvanta_zh.ts)
set(ORVANTA_CORE_LUPDATE_ARGS
  -locations none -no-obsolete -source-language en -target-language zh_CN
  ${CMAKE_SOURCE_DIR}/device/backup/boardbackup.cpp ${CMAKE_SOURCE_DIR}/device/keyboard_firmware.cpp)
add_custom_target(lupdate
  COMMAND Qt5::lupdate ${ORVANTA_LUPDATE_ARGS} -ts ${ORVANTA_TRANSLATIONS}
  COMMAND Qt5::lupdate ${ORVANTA_CORE_LUPDATE_ARGS} -ts ${ORVANTA_CORE_TRANSLATIONS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Updating ${ORVANTA_TRANSLATIONS} and ${ORVANTA_CORE_TRANSLATIONS}"
  VERBATIM)
