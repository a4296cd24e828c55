#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with CTest, runs the suite
# again with the clock just after midnight, checks that every header compiles on
# its own, then runs the core and simulator tests under AddressSanitizer and every
# fuzz target: its stored inputs, then new ones for a short while (FUZZ_SECONDS,
# default 10; 0 skips them); these two share one clang tree. Each phase's start
# is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Every tree this command builds treats a compiler warning as an error.
export TALVEX_WERROR=ON
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# With TZ unset, the C library looks at /etc/localtime again at every conversion
# to local time; TZ naming that file has each process read it once: the same zone
# (faketime moves the clock, not the zone), and up to two thirds less processor time
# in the cases that convert the most. A TZ already set is kept.
if [ -z "${TZ+set}" ] && [ -e /etc/localtime ]; then
  export TZ=:/etc/localtime
fi
jobs=$(nproc 2>/dev/null || echo 2)
status=0
phase() { echo "== $* ($(date +%T))"; }

# The header check and the clang tree's build need nothing but the processor: they
# run at the idle priority beside the build and the two suites (whose cases spend much
# of their time waiting on timers and the simulated devices), so they take only what
# those leave. The sanitizer cases' part of the clang tree comes first, from the start:
# it needs nothing of build/. Those cases start as soon as it and the suites are done,
# and what is left of the background (the header check, which waits for build/, and the
# fuzz targets' part) fills the time they spend waiting. Its output follows the suites.
fuzz_seconds=${FUZZ_SECONDS:-10}
idle=(nice -n 19)
chrt --idle 0 true 2>/dev/null && idle=(chrt --idle 0)
mkdir -p "$top/build"
background_log="$top/build/background.log"
# Hold 0 once the sanitizer cases are built (1 when their build failed), once build/
# is built, and once the fuzz targets are built.
sanitizer_built="$top/build/sanitizer-built"
main_built="$top/build/main-built"
fuzz_built="$top/build/fuzz-built"
rm -f "$sanitizer_built" "$main_built" "$fuzz_built"
have_clang=0
command -v clang++ >/dev/null && have_clang=1
# The background runs in a process group of its own (job control on while it
# starts), so that the command, ending early, stops it whole.
set -m
(
  result=0
  if [ "$have_clang" = 1 ]; then
    echo "== clang tree build: sanitizer cases ($(date +%T))"
    built=0
    "${idle[@]}" "$top/scripts/fuzz.sh" --cases --build-only --seconds 0 || built=1
    echo "$built" >"$sanitizer_built"
    [ "$built" = 0 ] || result=1
  fi
  while [ ! -s "$main_built" ]; do
    sleep 1
  done
  # The build compiles in unity batches, which can hide a missing include.
  echo "== header check ($(date +%T))"
  "${idle[@]}" python3 "$top/scripts/check-includes.py" "$top/build" "$jobs" || result=1
  if [ "$have_clang" = 1 ] && [ "$fuzz_seconds" -gt 0 ]; then
    echo "== clang tree build: fuzz targets ($(date +%T))"
    if "${idle[@]}" "$top/scripts/fuzz.sh" --build-only --seconds "$fuzz_seconds"; then
      echo 0 >"$fuzz_built"
    else
      result=1
    fi
  fi
  echo "== header check and clang tree build done ($(date +%T))"
  exit $result
) >"$background_log" 2>&1 &
background=$!
set +m
suite_tmp_made=""
at_exit() {
  kill -TERM -- "-$background" 2>/dev/null || true
  [ -z "${waiting:-}" ] || pkill -TERM -P "$waiting" 2>/dev/null || true
  [ -z "$suite_tmp_made" ] || rm -rf "$suite_tmp_made"
}
trap at_exit EXIT

phase build
TALVEX_TARGETS="" "$top/scripts/build.sh" "$top/build"
echo 0 >"$main_built"
# moc runs without Qt's headers (cmake/lean-moc.sh): a sample of the headers
# through both mocs, whose outputs must match byte for byte.
phase moc check
python3 "$top/scripts/compare-moc.py" --every 25 --jobs "$jobs" "$top/build" || status=1

# Two cases more than cores: a case mostly waits; on two cores the suite then ends in
# two thirds of the time.
suite_jobs=$(( jobs + 2 ))
# The suites keep their temporary data folders in memory where the machine has room
# there: no disk syncs (SQLite's, the door record's), about a tenth of the suites'
# processor time. TALVEX_TEST_TMPDIR names another folder; a machine without 2 GB
# free in /dev/shm keeps the usual one.
suite_tmp=${TALVEX_TEST_TMPDIR:-}
if [ -z "$suite_tmp" ] && [ -d /dev/shm ] && [ -w /dev/shm ] \
   && [ "$(df -Pk /dev/shm | awk 'NR == 2 {print $4}')" -ge 2097152 ]; then
  suite_tmp=$(mktemp -d /dev/shm/talvex-tests.XXXXXX)
  # Open to all with the sticky bit, as /tmp is: the cases that run the client
  # as another user reach their folders in it.
  chmod 1777 "$suite_tmp"
  suite_tmp_made=$suite_tmp
fi
suite_env=()
[ -n "$suite_tmp" ] && suite_env=(env "TMPDIR=$suite_tmp")
phase suite
"${suite_env[@]}" ctest --test-dir "$top/build" --output-on-failure --parallel "$suite_jobs" || status=1

# No test may depend on the hour: the suite again, its clock starting just after
# the coming midnight (wall clock only; timers keep the real monotonic clock).
midnight="$(date -d tomorrow +%F) 00:00:20"
phase "suite again at $midnight"
FAKETIME_DONT_FAKE_MONOTONIC=1 "${suite_env[@]}" faketime "$midnight" \
  ctest --test-dir "$top/build" --output-on-failure --parallel "$suite_jobs" || status=1

# The core and simulator cases under AddressSanitizer and UBSan, then every fuzz
# target: its stored inputs, then new ones for a short while. Both in one clang tree,
# so the libraries are built once for the two. The cases run while the background may
# still be building the fuzz targets in that tree: they neither configure nor build it.
# A finding of any target fails the command; the input is kept in build-fuzz/findings/.
waiting_log="$top/build/sanitizer-waiting.log"
waiting=""
if [ "$have_clang" = 1 ]; then
  phase "sanitizer cases (clang; the header check and the fuzz targets' build beside them)"
  while [ ! -s "$sanitizer_built" ] && kill -0 "$background" 2>/dev/null; do
    sleep 1
  done
  if [ "$(cat "$sanitizer_built" 2>/dev/null)" = 0 ]; then
    # The cases labelled "waits" spend most of their time waiting on real time (two
    # clients of one door: 50 s, a third of it on the processor): they start first and
    # run on beside the other cases and then the fuzz targets, instead of alone at the end.
    (cd "$top/build-fuzz" && ASAN_OPTIONS=detect_leaks=0 "${suite_env[@]}" \
       ctest --output-on-failure --label-regex '^waits$') >"$waiting_log" 2>&1 &
    waiting=$!
    "${suite_env[@]}" "$top/scripts/fuzz.sh" --cases-without '^waits$' --no-build --seconds 0 \
      --jobs "$(( jobs < 3 ? jobs : 3 ))" || status=1
  else
    echo "sanitizer cases not run: their build failed (below)"
    status=1
  fi
fi

phase "header check and clang tree build (the rest of what ran beside the suites)"
wait "$background" || status=1
cat "$background_log"

if [ "$have_clang" = 1 ]; then
  if [ "$fuzz_seconds" -gt 0 ]; then
    phase "fuzz targets (clang)"
    # Built by the background; where that failed, the build is tried again, and shows why.
    fuzz_build=()
    [ "$(cat "$fuzz_built" 2>/dev/null)" = 0 ] && fuzz_build=(--no-build)
    "${suite_env[@]}" "$top/scripts/fuzz.sh" ${fuzz_build[@]+"${fuzz_build[@]}"} --seconds "$fuzz_seconds" \
      --jobs "$(( jobs < 3 ? jobs : 3 ))" || status=1
  fi
  if [ -n "$waiting" ]; then
    phase "sanitizer cases that wait (started with the others)"
    wait "$waiting" || status=1
    cat "$waiting_log"
  fi
else
  echo "fuzz targets skipped: clang++ is missing"
  phase sanitizer tree
  TALVEX_TARGETS="talvex_test_runners talvex_data" \
    "$top/scripts/build.sh" "$top/build-asan" -DTALVEX_ASAN=ON -DTALVEX_CORE_ONLY=ON
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$top/build-asan" --output-on-failure --parallel "$jobs" || status=1
fi

phase "end, status $status"
exit $status
