#!/usr/bin/env bash
# Fills an empty data folder with the shipped defaults (sounds, languages,
# theme); a folder already in use keeps what it has. Everything in the data
# folder is the operator's alone: copies are made readable by their owner only.
set -euo pipefail
build_dir=$1
data=$2
with_site=${3:-}
umask 077
mkdir -p "$data"
shipped="$build_dir/data"
if [ -d "$shipped" ]; then
  cp -rn "$shipped/." "$data/"
  # Compiled translations belong to the program, not to the operator's data:
  # refresh them, or texts added since the folder was filled stay in English.
  if [ -d "$shipped/language" ]; then
    mkdir -p "$data/language"
    cp -f "$shipped/language/"*.qm "$data/language/" 2>/dev/null || true
  fi
  # A folder filled by an older run command may hold the defaults open to all.
  (cd "$shipped" && find . -type f -print0) | (cd "$data" && xargs -0 -r chmod go-rwx -- 2>/dev/null || true)
fi
# Sets key=value in the [system] group of the folder's config.ini.
set_system_key() {
  local ini="$data/config.ini" key=$1 value=$2
  touch "$ini"
  awk -v key="$key" -v value="$value" '
    /^\[.*\]$/ { if (insystem && !done) { print key "=" value; done = 1 } insystem = ($0 == "[system]") }
    insystem && index($0, key "=") == 1 { if (!done) { print key "=" value; done = 1 } next }
    { print }
    END { if (!done) { if (!insystem) print "[system]"; print key "=" value } }
  ' "$ini" >"$ini.new" && mv "$ini.new" "$ini"
}
# A new folder (no Source.db yet) asked to start with the simulated site gets
# its devices, groups and channels as device management would add them, and,
# since the site has a face camera, the visitor desk and face captures turned on.
if [ "$with_site" = "--with-site" ] && [ ! -e "$data/Source.db" ]; then
  set_system_key syslayout 1
  set_system_key enablesmart 1
  if [ -x "$build_dir/bin/talvex-site-seed" ]; then
    QT_QPA_PLATFORM=offscreen "$build_dir/bin/talvex-site-seed" "$data"
  fi
fi
