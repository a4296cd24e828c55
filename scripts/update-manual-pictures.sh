#!/usr/bin/env bash
# Refreshes the pictures of the user manuals from the screenshot tool: every
# docs/manual/pictures/NAME.png that a manual page names is rendered anew in its
# language. Run it after changing a window the manuals show.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$top/build}
TALVEX_TARGETS="talvex-shell-shots talvex_data talvex_translations" "$top/scripts/build.sh" "$build_dir"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$build_dir/tools/shell-shots/talvex-shell-shots" --out "$shots" >/dev/null
mkdir -p "$top/docs/manual/pictures"
rm -f "$top/docs/manual/pictures/"*.png
for name in $(grep -ho 'src="pictures/[^"]*\.png"' "$top"/docs/manual/manual.*.html | sed 's/^src="pictures\///;s/"$//' | sort -u); do
  if [ ! -f "$shots/$name" ]; then
    echo "the screenshot tool made no $name" >&2
    exit 1
  fi
  cp "$shots/$name" "$top/docs/manual/pictures/$name"
done
echo "$(ls "$top/docs/manual/pictures" | wc -l) pictures in docs/manual/pictures"
