#!/usr/bin/env bash
# Installs a build into a fresh prefix and builds the consumer project against
# it both ways, find_package(idsp) and pkg-config, each with the shared and
# the static library; the static programs must not need libidsp.so.
# Usage: run.sh BUILD_DIRECTORY WORK_DIRECTORY
set -euo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

libdir=$(dirname "$(find "$prefix" -name 'libidsp.so' | head -1)")
for file in "$libdir/libidsp.so" "$libdir/libidsp.a" "$prefix/include/idsp/idsp.h" \
            "$prefix/include/idsp/idsp_c.h" "$prefix/include/idsp/idsp.hpp" \
            "$prefix/bin/idsp-convert" "$libdir/cmake/idsp/idspConfig.cmake" \
            "$libdir/pkgconfig/idsp.pc" "$libdir/pkgconfig/idsp-static.pc"; do
  [ -e "$file" ] || { echo "FAIL: not installed: $file" >&2; exit 1; }
done
"$prefix/bin/idsp-convert" --version

# A program linked with the archive needs no libidsp at run time.
static_program() {
  if readelf -d "$1" | grep -q 'NEEDED.*libidsp'; then
    echo "FAIL: $1 needs the shared library" >&2; exit 1
  fi
  "$1"
}

echo "--- find_package(idsp)"
cmake -S "$here" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
for program in consumer_cpp consumer_c consumer_wrapper; do
  "$work/cmake/$program"
  static_program "$work/cmake/${program}_static"
done

echo "--- pkg-config"
export PKG_CONFIG_PATH=$libdir/pkgconfig
flags=$(pkg-config --cflags --libs idsp)
rpath=-Wl,-rpath,$(pkg-config --variable=libdir idsp)
static_flags=$(pkg-config --cflags --libs idsp-static)
c++ -std=c++17 "$here/consumer.cpp" $flags $rpath -o "$work/pc_consumer_cpp"
cc "$here/consumer.c" $flags $rpath -o "$work/pc_consumer_c"
c++ -std=c++17 "$here/consumer_wrapper.cpp" $flags $rpath -o "$work/pc_consumer_wrapper"
c++ -std=c++17 "$here/consumer_wrapper.cpp" $static_flags -o "$work/pc_consumer_wrapper_static"
cc "$here/consumer.c" $static_flags -o "$work/pc_consumer_c_static"
"$work/pc_consumer_cpp"
"$work/pc_consumer_c"
"$work/pc_consumer_wrapper"
static_program "$work/pc_consumer_wrapper_static"
static_program "$work/pc_consumer_c_static"
echo "consumer builds passed"
