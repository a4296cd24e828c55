#!/usr/bin/env bash
# Generates the shipped alarm sounds (resources/data/wave and resources/data/sound):
# short tones of our own, each alarm family with its own pitch and rhythm so that
# an operator can tell them apart. Deterministic (no dither), so the committed
# files change only when this script does. Needs sox.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
wave="$top/resources/data/wave"
sound="$top/resources/data/sound"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$wave" "$sound"

format=(-r 16000 -b 16 -c 1)

# note FILE SECONDS FREQUENCY
note() {
  sox -D -n "${format[@]}" "$1" synth "$2" sine "$3" fade 0.01 "$2" 0.02 vol 0.6
}
# rest FILE SECONDS
rest() {
  sox -D -n "${format[@]}" "$1" trim 0 "$2"
}

# two_tone FILE LOW HIGH: two rising notes of 0.3 s.
two_tone() {
  note "$work/low.wav" 0.3 "$2"
  note "$work/high.wav" 0.3 "$3"
  sox -D "$work/low.wav" "$work/high.wav" "$1"
}

# pulses FILE FREQUENCY COUNT: COUNT beeps of one pitch with equal gaps, 0.6 s in all.
pulses() {
  local length parts=()
  length=$(awk "BEGIN { printf \"%.3f\", 0.6 / $3 / 2 }")
  note "$work/beep.wav" "$length" "$2"
  rest "$work/gap.wav" "$length"
  for _ in $(seq "$3"); do
    parts+=("$work/beep.wav" "$work/gap.wav")
  done
  sox -D "${parts[@]}" "$1"
}

two_tone "$wave/videoshelter.wav" 660 880
two_tone "$wave/motiondetect.wav" 520 1040
two_tone "$wave/videolost.wav" 440 660
two_tone "$wave/lineinvade.wav" 740 990
two_tone "$wave/earainvade.wav" 600 900
two_tone "$wave/facedetect.wav" 880 1320
two_tone "$wave/diskerror.wav" 330 495
two_tone "$wave/externalalarm.wav" 980 1470

pulses "$sound/videoblock.wav" 700 2
pulses "$sound/motiondetect.wav" 800 3
pulses "$sound/videolost.wav" 500 2
pulses "$sound/linebreak.wav" 1000 4
pulses "$sound/zonebreak.wav" 900 3
pulses "$sound/facedetect.wav" 1200 2
pulses "$sound/outalarm.wav" 1100 4
