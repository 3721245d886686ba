# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules:  cpack -G DEB  (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT ${ORVANTA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for magnetic-switch keyboards")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvanta sets up the TX11A, TX11B and PL33 (68 keys) and NR22A (104 keys)
keyboards with magnetic Hall-effect switches: the actuation travel of every
key, rapid trigger, keys that send several codes at different depths, the
anti-shake level and report rate, the backlight, four profile slots kept on
the board, switch calibration, reset, factory restore and firmware updates.
.
A udev rule gives the keyboard to the user at the local seat, so the program
needs no root rights.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The shared libraries come from dpkg-shlibdeps. The QML modules are loaded by the interface at
# run time, which no scan of the binaries sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ORVANTA_QML_PACKAGES
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-controls2
  qml-module-qtquick-templates2 qml-module-qtgraphicaleffects
  qml-module-qt-labs-platform qml-module-qtqml-workerscript2 qml-module-qtqml)
# The interface is in Chinese: without a CJK face its texts are boxes, so one of the faces it asks
# for is a dependency, not a recommendation.
list(JOIN ORVANTA_CJK_FONT_PACKAGES " | " cjk_font)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${ORVANTA_QML_PACKAGES};${cjk_font}")
# Without Qt's translations the file dialog's own texts stay English in the Chinese window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n")

# Reloading the udev rules on installation and removal, so a board plugged in afterwards, or
# already plugged in, is the user's at once.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
