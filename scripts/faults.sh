#!/usr/bin/env bash
# Runs the fault suite in its full forms (longer storms, more alarms) on a
# built tree and prints what each case checked and found as one table.
# Usage: scripts/faults.sh [build folder]   (default build/; build it first,
# e.g. TALVEX_TARGETS="Talvex tests_faults" scripts/build.sh)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build}
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy TALVEX_FAULTS_FULL=1 TALVEX_FAULTS_FIGURES=$figures
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
status=0
ctest --test-dir "$build_dir" -L '^faults$' --output-on-failure --timeout 600 || status=1

echo
printf '%s\n' "case | checked | figures"
printf '%s\n' "---- | ------- | -------"
sed 's/|/ | /g' "$figures"
[ -s "$figures" ] || { echo "no figures: were the fault tests built?"; status=1; }
exit $status
