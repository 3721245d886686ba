# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix) against
# the Qt that scripts/windows-qt builds. Programs built here run under Wine during the build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVANTA_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model: the one Qt was built with, and std::thread works.
set(CMAKE_C_COMPILER ${ORVANTA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANTA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANTA_MINGW_TRIPLE}-windres)

# The Qt prefix: -DORVANTA_WINDOWS_QT, else where scripts/windows-qt puts it.
include(${CMAKE_CURRENT_LIST_DIR}/QtPrefix.cmake)
if(NOT ORVANTA_WINDOWS_QT)
  orvanta_windows_qt_default(ORVANTA_WINDOWS_QT)
endif()
set(ORVANTA_WINDOWS_QT "${ORVANTA_WINDOWS_QT}" CACHE PATH "Qt 5.15 for MinGW-w64 (scripts/windows-qt)")
if(NOT EXISTS "${ORVANTA_WINDOWS_QT}/lib/cmake/Qt5/Qt5Config.cmake")
  message(FATAL_ERROR "No Qt for Windows in ${ORVANTA_WINDOWS_QT}: run scripts/windows-qt "
    "(or set ORVANTA_WINDOWS_QT to such a prefix)")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANTA_WINDOWS_QT)

# The MinGW runtime DLLs the programs need at run time, for Wine here and for the deployed folder.
# libstdc++ and libgcc sit with the compiler's version, winpthreads and zlib with the headers.
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${ORVANTA_MINGW_TRIPLE}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_dirs 0 gcc_dir)
set(ORVANTA_MINGW_RUNTIME_DIRS ${gcc_dir} /usr/${ORVANTA_MINGW_TRIPLE}/lib)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_MINGW_TRIPLE} ${ORVANTA_WINDOWS_QT})
set(CMAKE_PREFIX_PATH ${ORVANTA_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not offer the host's libraries (hidapi-hidraw.pc and the like).
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${ORVANTA_MINGW_TRIPLE}/lib/pkgconfig:${ORVANTA_WINDOWS_QT}/lib/pkgconfig")

# lrelease and lupdate are host programs: Debian's own of the same Qt version.
if(NOT Qt5LinguistTools_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools)
  set(Qt5LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools CACHE PATH "Native Qt Linguist tools")
endif()

# Programs the build itself runs (the flasher makes the sample firmware images) run under Wine.
set(wine_dll_args --dll-path ${ORVANTA_WINDOWS_QT}/bin)
foreach(dir IN LISTS ORVANTA_MINGW_RUNTIME_DIRS)
  list(APPEND wine_dll_args --dll-path ${dir})
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run --prefix ${CMAKE_BINARY_DIR}/wineprefix ${wine_dll_args})
