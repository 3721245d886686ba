# SPDX-License-Identifier: GPL-3.0-or-later
# Where scripts/windows-qt puts the Qt for Windows: $ORVANTA_WINDOWS_QT, else
# $XDG_CACHE_HOME/orvanta/qt5.15.8-mingw-w64, else ~/.cache/orvanta/qt5.15.8-mingw-w64.
function(orvanta_windows_qt_default out)
  if(NOT "$ENV{ORVANTA_WINDOWS_QT}" STREQUAL "")
    set(prefix "$ENV{ORVANTA_WINDOWS_QT}")
  elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(prefix "$ENV{XDG_CACHE_HOME}/orvanta/qt5.15.8-mingw-w64")
  else()
    set(prefix "$ENV{HOME}/.cache/orvanta/qt5.15.8-mingw-w64")
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()
