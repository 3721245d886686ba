# SPDX-License-Identifier: GPL-3.0-or-later
# Finds hidapi for the real-board backend under whatever name the platform ships it:
#   hidapi's own CMake package (0.10 and later): hidapi::hidraw where present (Linux), else
#   hidapi::hidapi, the platform's backend;
#   else pkg-config: hidapi-hidraw (Linux), hidapi (macOS, Windows), hidapi-libusb.
# Sets ORVANTA_HIDAPI_TARGET to the imported target to link and ORVANTA_HIDAPI_INCLUDE_DIR to
# the folder holding hidapi.h (compiled against by the backend and the tests' fake bus), or
# leaves both empty when hidapi is not found.
function(orvanta_find_hidapi)
  set(target "")
  set(hints "")
  find_package(hidapi CONFIG QUIET)
  if(TARGET hidapi::hidraw)
    set(target hidapi::hidraw)
  elseif(TARGET hidapi::hidapi)
    set(target hidapi::hidapi)
  endif()
  if(target)
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(includes)
      list(APPEND hints ${includes})
    endif()
    list(APPEND hints ${hidapi_DIR}/../../../include)
  else()
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
      pkg_search_module(ORVANTA_PC_HIDAPI QUIET IMPORTED_TARGET hidapi-hidraw hidapi hidapi-libusb)
      if(ORVANTA_PC_HIDAPI_FOUND)
        set(target PkgConfig::ORVANTA_PC_HIDAPI)
        list(APPEND hints ${ORVANTA_PC_HIDAPI_INCLUDE_DIRS})
      endif()
    endif()
  endif()

  set(include_dir "")
  if(target)
    find_path(ORVANTA_HIDAPI_HEADER_DIR hidapi.h HINTS ${hints} PATH_SUFFIXES hidapi)
    if(ORVANTA_HIDAPI_HEADER_DIR)
      set(include_dir ${ORVANTA_HIDAPI_HEADER_DIR})
    else()
      message(WARNING "hidapi found as ${target}, but not its header hidapi.h")
      set(target "")
    endif()
  endif()
  set(ORVANTA_HIDAPI_TARGET ${target} PARENT_SCOPE)
  set(ORVANTA_HIDAPI_INCLUDE_DIR ${include_dir} PARENT_SCOPE)
endfunction()
