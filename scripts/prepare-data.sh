#!/usr/bin/env bash
# Fills an empty data folder with the shipped defaults (sounds, languages,
# theme); a folder already in use keeps what it has.
set -euo pipefail
build_dir=$1
data=$2
mkdir -p "$data"
shipped="$build_dir/data"
if [ -d "$shipped" ]; then
  cp -rn "$shipped/." "$data/"
fi
