#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with CTest, then runs
# the core and simulator tests again under AddressSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
jobs=$(nproc 2>/dev/null || echo 2)
status=0

"$top/scripts/build.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs" || status=1

"$top/scripts/build.sh" "$top/build-asan" -DTALVEX_ASAN=ON -DTALVEX_CORE_ONLY=ON
# Memory errors (double frees, use after free, overflows) fail a test; leak
# reports are left to the contract tests' own counts of live blocks.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$top/build-asan" --output-on-failure --parallel "$jobs" || status=1

exit $status
