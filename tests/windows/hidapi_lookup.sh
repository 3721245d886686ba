#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# hidapi_lookup.sh SOURCE_DIR: the hidapi lookup finds hidapi under each name a platform ships
# it (pkg-config's hidapi-hidraw, hidapi, hidapi-libusb; hidapi's own CMake package) and nothing
# where there is none, each time in a fake prefix that hides the system's hidapi.
set -eu
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# lookup NAME EXPECTED [cmake options]: configures the lookup project with pkg-config seeing only
# $work/NAME/pc and expects the line "found: EXPECTED".
lookup() {
    name=$1 expected=$2
    shift 2
    mkdir -p "$work/$name/pc"
    out=$(PKG_CONFIG_LIBDIR="$work/$name/pc" PKG_CONFIG_PATH="" \
          cmake -S "$source_dir/tests/windows/hidapilookup" -B "$work/$name/build" \
                -DORVANTA_SOURCE_DIR="$source_dir" "$@" 2>&1) || {
        echo "FAIL $name: configure failed"; echo "$out"; failures=$((failures + 1)); return; }
    found=$(printf '%s\n' "$out" | sed -n 's/^-- found: //p')
    if [ "$found" = "$expected" ]; then
        echo "ok   $name: $found"
    else
        echo "FAIL $name: found $found, expected $expected"; failures=$((failures + 1))
    fi
}

# fake_prefix NAME: a prefix with include/hidapi/hidapi.h
fake_prefix() {
    mkdir -p "$work/$1/prefix/include/hidapi"
    : >"$work/$1/prefix/include/hidapi/hidapi.h"
}

# fake_pc NAME MODULE: MODULE.pc in NAME's pkg-config folder, pointing at NAME's prefix
fake_pc() {
    fake_prefix "$1"
    mkdir -p "$work/$1/pc"
    cat >"$work/$1/pc/$2.pc" <<PC
prefix=$work/$1/prefix
includedir=\${prefix}/include
Name: $2
Description: hidapi stand-in
Version: 0.14.0
Cflags: -I\${includedir}/hidapi
Libs: -L\${prefix}/lib -lhidapi
PC
}

# fake_package NAME TARGET...: hidapi's CMake package defining the imported targets given
fake_package() {
    name=$1
    shift
    fake_prefix "$name"
    dir="$work/$name/prefix/lib/cmake/hidapi"
    mkdir -p "$dir"
    : >"$dir/hidapi-config.cmake"
    for t in "$@"; do
        cat >>"$dir/hidapi-config.cmake" <<CFG
add_library($t INTERFACE IMPORTED)
set_target_properties($t PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include/hidapi")
CFG
    done
}

fake_pc linux hidapi-hidraw
# A hidapi CMake package installed on this machine must not answer for pkg-config's names.
nopackage=-DCMAKE_DISABLE_FIND_PACKAGE_hidapi=TRUE
lookup linux "[PkgConfig::ORVANTA_PC_HIDAPI] [$work/linux/prefix/include/hidapi]" $nopackage
fake_pc macos hidapi
lookup macos "[PkgConfig::ORVANTA_PC_HIDAPI] [$work/macos/prefix/include/hidapi]" $nopackage
fake_pc libusb hidapi-libusb
lookup libusb "[PkgConfig::ORVANTA_PC_HIDAPI] [$work/libusb/prefix/include/hidapi]" $nopackage
fake_package package hidapi::hidapi
lookup package "[hidapi::hidapi] [$work/package/prefix/include/hidapi]" -DCMAKE_PREFIX_PATH="$work/package/prefix"
fake_package packagehidraw hidapi::hidraw hidapi::hidapi
lookup packagehidraw "[hidapi::hidraw] [$work/packagehidraw/prefix/include/hidapi]" -DCMAKE_PREFIX_PATH="$work/packagehidraw/prefix"
lookup none "[] []" $nopackage

[ "$failures" -eq 0 ]
