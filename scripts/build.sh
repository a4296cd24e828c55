#!/usr/bin/env bash
# Configures and builds into the given folder (default build/) with every core.
# Further arguments go to CMake; TALVEX_TARGETS names the targets to build
# (default: everything).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
# On a miss the compiler cache would otherwise run the preprocessor once more just to
# look the object up; in depend mode it reads the compiler's own dependency file instead.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# A new build folder compiles with clang where it is installed: it compiles the
# client in four fifths of gcc's time and reads precompiled Qt headers cheaply
# (cmake/Talvex.cmake). A folder keeps the compiler it was configured with; CXX picks
# another one for a new folder.
compiler=()
if [ ! -f "$build_dir/CMakeCache.txt" ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi
# The compiler cache takes precompiled headers as they are (their macros and times).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# TALVEX_WERROR=ON (the test command's setting) makes every warning an error.
werror=(-DTALVEX_WERROR="${TALVEX_WERROR:-OFF}")
# Optimised without debug information: the tests link some eighty executables, and
# debug sections made up most of what the compiler and the linker wrote.
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" ${compiler[@]+"${compiler[@]}"} "${werror[@]}" "$@" >/dev/null
targets=()
[ -n "${TALVEX_TARGETS:-}" ] && read -r -a targets <<<"$TALVEX_TARGETS"
cmake --build "$build_dir" --parallel "$jobs" ${targets[@]+--target "${targets[@]}"}
