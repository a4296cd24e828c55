#!/usr/bin/env bash
# Configures and builds into the given folder (default build/) with every core.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
