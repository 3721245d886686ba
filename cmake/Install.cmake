# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where. Every folder is relative to the install prefix unless said
# otherwise, so one build installs under /usr, /usr/local, /opt/orvanta or a user's home.
include(GNUInstallDirs)

# The name the desktop knows the program by: desktop file, icon, AppStream component.
set(ORVANTA_APP_ID com.velmora.Orvanta)
target_compile_definitions(orvanta PRIVATE ORVANTA_APP_ID="${ORVANTA_APP_ID}")

# The flasher is a helper of the application, not a command for users: it lives in a private
# folder, which the application finds from its own folder whatever the prefix. Windows
# programs keep their helpers beside them.
if(WIN32)
  set(ORVANTA_PRIVATE_DIR ${CMAKE_INSTALL_BINDIR})
else()
  set(ORVANTA_PRIVATE_DIR ${CMAKE_INSTALL_LIBEXECDIR}/orvanta)
endif()
file(RELATIVE_PATH ORVANTA_PRIVATE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ORVANTA_PRIVATE_DIR})
target_compile_definitions(orvanta_core PRIVATE ORVANTA_PRIVATE_PROGRAM_DIR="${ORVANTA_PRIVATE_FROM_BIN}")

install(TARGETS orvanta orvanta-board orvanta-ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS RO_USB_FD RUNTIME DESTINATION ${ORVANTA_PRIVATE_DIR})

# A MinGW build installs the whole folder Windows users get, and packs it as an installer.
if(MINGW)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/Deploy.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/Package.cmake)
endif()

# The rest is the desktop integration of Linux systems.
if(WIN32 OR APPLE)
  return()
endif()

# The udev rule belongs where the system's udev reads its packaged rules: udev's own folder for
# an install into /usr (a distribution's package), else lib/udev/rules.d below the prefix, which
# udev reads for /usr/local and which never needs root for a prefix in the user's home.
if(NOT ORVANTA_UDEV_RULES_DIR)
  set(ORVANTA_UDEV_RULES_DIR lib/udev/rules.d)
  find_package(PkgConfig QUIET)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND PKG_CONFIG_FOUND)
    pkg_get_variable(udev_dir udev udevdir)
    if(udev_dir)
      set(ORVANTA_UDEV_RULES_DIR ${udev_dir}/rules.d)
    endif()
  endif()
endif()
install(FILES packaging/udev/70-orvanta.rules DESTINATION ${ORVANTA_UDEV_RULES_DIR})
# doctor tells how to install the rule from where this install keeps it, found from the
# program's own folder; a build that is not installed names the source tree's copy.
if(IS_ABSOLUTE "${ORVANTA_UDEV_RULES_DIR}")
  set(rules_full ${ORVANTA_UDEV_RULES_DIR})
else()
  set(rules_full ${CMAKE_INSTALL_PREFIX}/${ORVANTA_UDEV_RULES_DIR})
endif()
file(RELATIVE_PATH ORVANTA_UDEV_RULES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${rules_full})
set(ORVANTA_UDEV_RULE_SOURCE ${CMAKE_SOURCE_DIR}/packaging/udev/70-orvanta.rules)
target_compile_definitions(orvanta_ctl PRIVATE ORVANTA_UDEV_RULES_FROM_BIN="${ORVANTA_UDEV_RULES_FROM_BIN}"
  ORVANTA_UDEV_RULE_SOURCE="${ORVANTA_UDEV_RULE_SOURCE}")

# The program icon at every theme size and as SVG, drawn by the artwork tool as part of the
# build. Sanitized builds run the tool as well; Qt's caches are not our leaks.
# The tool knows the sizes; the stamp stands for all of them.
set(ORVANTA_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icons/drawn.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVANTA_ICON_THEME_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:orvanta-artwork> --hicolor ${ORVANTA_ICON_THEME_DIR} --icon-name ${ORVANTA_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/icons/drawn.stamp
  DEPENDS orvanta-artwork
  COMMENT "Icons of the desktop's icon theme"
  VERBATIM)
add_custom_target(orvanta_theme_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icons/drawn.stamp)
install(DIRECTORY ${ORVANTA_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Menu entry and software-centre entry.
install(FILES packaging/desktop/${ORVANTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres offer the program when a supported board is plugged in: one modalias per
# board of the model table.
file(STRINGS ${CMAKE_SOURCE_DIR}/device/protocol/models.h model_lines REGEX "^ *{\"[A-Z0-9]+\", 0x[0-9A-Fa-f]+,")
file(STRINGS ${CMAKE_SOURCE_DIR}/device/protocol/models.h vendor_line REGEX "kVendorId = 0x[0-9A-Fa-f]+;")
string(REGEX REPLACE ".*0x([0-9A-Fa-f]+).*" "\\1" vendor "${vendor_line}")
string(TOUPPER ${vendor} vendor)
set(ORVANTA_MODALIASES)
foreach(line IN LISTS model_lines)
  string(REGEX REPLACE ".*0x([0-9A-Fa-f]+),.*" "\\1" pid "${line}")
  string(TOUPPER ${pid} pid)
  string(APPEND ORVANTA_MODALIASES "    <modalias>usb:v${vendor}p${pid}d*</modalias>\n")
endforeach()
set(ORVANTA_SCREENSHOT_URL "https://velmora.com/orvanta/screenshots" CACHE STRING
  "Where software centres fetch the screenshots of packaging/screenshots from")
configure_file(packaging/metainfo/${ORVANTA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${ORVANTA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ORVANTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Every manual page in packaging/man, compressed as distributions ship them.
file(GLOB man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/*.[1-8])
set(man_outputs)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(page IN LISTS man_pages)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section ${name})
  set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${page} ${out}
    DEPENDS ${page}
    COMMENT "Manual page ${name}"
    VERBATIM)
  list(APPEND man_outputs ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(orvanta_man_pages ALL DEPENDS ${man_outputs})

# Copyright and changelog where Debian keeps them, named after the package rather than the
# project (GNUInstallDirs' DOCDIR would say share/doc/Orvanta).
set(ORVANTA_MAINTAINER "Orvanta developers <orvanta@velmora.com>" CACHE STRING
  "Maintainer of the Debian package and author of its changelog, as \"Name <address>\"")
configure_file(packaging/debian/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog -c > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Changelog")
add_custom_target(orvanta_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/debian/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvanta)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
