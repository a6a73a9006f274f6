#!/usr/bin/env bash
# Installs a build into a fresh prefix and builds the consumer project against
# it both ways: find_package(idsp) and pkg-config.
# Usage: run.sh BUILD_DIRECTORY WORK_DIRECTORY
set -euo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

libdir=$(dirname "$(find "$prefix" -name 'libidsp.so' | head -1)")
for file in "$libdir/libidsp.so" "$prefix/include/idsp/idsp.h" "$prefix/include/idsp/idsp_c.h" \
            "$prefix/bin/idsp-convert" "$libdir/cmake/idsp/idspConfig.cmake" \
            "$libdir/pkgconfig/idsp.pc"; do
  [ -e "$file" ] || { echo "FAIL: not installed: $file" >&2; exit 1; }
done
"$prefix/bin/idsp-convert" --version

echo "--- find_package(idsp)"
cmake -S "$here" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer_cpp"
"$work/cmake/consumer_c"

echo "--- pkg-config"
export PKG_CONFIG_PATH=$libdir/pkgconfig
flags=$(pkg-config --cflags --libs idsp)
rpath=-Wl,-rpath,$(pkg-config --variable=libdir idsp)
c++ -std=c++17 "$here/consumer.cpp" $flags $rpath -o "$work/pc_consumer_cpp"
cc "$here/consumer.c" $flags $rpath -o "$work/pc_consumer_c"
"$work/pc_consumer_cpp"
"$work/pc_consumer_c"
echo "consumer builds passed"
