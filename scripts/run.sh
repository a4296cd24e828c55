#!/usr/bin/env bash
# Installs what is missing, builds, prepares a data folder and starts the client
# there against the simulated site. Extra arguments go to the client.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
# Only the client and what it starts or reads: not the tests, benchmarks and tools.
TALVEX_TARGETS="Talvex Tovik talvex_data talvex_translations talvex_manuals talvex-site-seed" "$top/scripts/build.sh" "$top/build"

data=${TALVEX_DATA:-$top/run}
# The default folder starts with the simulated site's devices; a folder chosen
# with TALVEX_DATA starts empty.
if [ -z "${TALVEX_DATA:-}" ]; then
  "$top/scripts/prepare-data.sh" "$top/build" "$data" --with-site
else
  "$top/scripts/prepare-data.sh" "$top/build" "$data"
fi
cd "$data"
export VELLIX_SIM_SITE=${VELLIX_SIM_SITE:-}
exec "$top/build/bin/Talvex" "$@"
