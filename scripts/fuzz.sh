#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each of them.
#   scripts/fuzz.sh [MINUTES] [--seconds N] [--jobs N] [--seeds] [--cases] [--cases-without LABEL]
#                   [--build-only|--no-build] [TARGET...]
# MINUTES (default 10) or --seconds is the time per target (0: build and run none);
# --jobs runs that many targets at once (default 2); --seeds rewrites the seeds the
# client's own writers make; --cases first builds and runs, in the same tree and so on
# the same build of the libraries, the test cases of the core and the simulator under
# AddressSanitizer and UBSan (--cases-without leaves out those of a label, which the
# caller runs itself); --build-only builds what the other options would run, and
# runs nothing; --no-build runs what an earlier --build-only built, touching neither the
# tree's configuration nor its build (another build may be running in the tree). Seeds come from fuzz/corpus/<target> and fuzz/regressions/<target>; what a
# run adds goes to build-fuzz/corpus/<target>. Any finding (crash, leak, undefined
# behaviour, hang, broken check) is kept in build-fuzz/findings/ and fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds=600
jobs=2
seeds=0
cases=0
build_only=0
no_build=0
cases_without=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seeds) seeds=1; shift ;;
    --cases) cases=1; shift ;;
    --cases-without) cases=1; cases_without=(--label-exclude "$2"); shift 2 ;;
    --build-only) build_only=1; shift ;;
    --no-build) no_build=1; shift ;;
    [0-9]*) seconds=$(($1 * 60)); shift ;;
    *) targets+=("$1"); shift ;;
  esac
done

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
[ "$no_build" = 1 ] || cmake -S "$top" -B "$build" -G Ninja -DTALVEX_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DTALVEX_WERROR="${TALVEX_WERROR:-OFF}" >/dev/null
build_jobs=${FUZZ_BUILD_JOBS:-3}
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

if [ "$cases" = 1 ]; then
  [ "$build_only" = 1 ] || echo "== sanitizer cases ($(date +%T))"
  [ "$no_build" = 1 ] || cmake --build "$build" --parallel "$build_jobs" --target talvex_test_runners talvex_data
fi
if [ "$cases" = 1 ] && [ "$build_only" = 0 ]; then
  # Memory errors (double frees, use after free, overflows) fail a test; leak reports
  # are left to the contract tests' own counts of live blocks. Two cases more than
  # cores, as in the suites: the longest of them (two clients of one door) mostly
  # waits on its clients.
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$build" --output-on-failure ${cases_without[@]+"${cases_without[@]}"} \
    --parallel "$(( $(nproc 2>/dev/null || echo 2) + 2 ))" || cases_status=1
fi
[ "$seconds" -gt 0 ] || exit "${cases_status:-0}"
build_targets=(talvex_fuzz_targets)
[ "$seeds" = 1 ] && build_targets+=(fuzz_make_seeds)
[ "$no_build" = 1 ] || cmake --build "$build" --parallel "$build_jobs" --target "${build_targets[@]}"
[ "$build_only" = 0 ] || exit 0
[ "$cases" = 0 ] || echo "== fuzz targets ($(date +%T))"

if [ "$seeds" = 1 ]; then
  "$build/fuzz/fuzz_make_seeds" "$top/fuzz/corpus"
fi
if [ ${#targets[@]} -eq 0 ]; then
  for target in "$build"/fuzz/fuzz_*; do
    name=${target##*/fuzz_}
    [ -f "$target" ] && [ -x "$target" ] && [ "$name" != make_seeds ] && targets+=("$name")
  done
fi

mkdir -p "$build/logs" "$build/findings"
# The targets write their input files to a temporary data folder; in memory the
# SQLite ones run several times faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
run_target() {
  local name=$1
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  local seed_dirs=()
  for dir in "$top/fuzz/corpus/$name" "$top/fuzz/regressions/$name"; do
    [ -d "$dir" ] && seed_dirs+=("$dir")
  done
  # A refused input must not leave memory behind either. The suppressions name
  # frames inside Qt, which only the slow unwinder sees (Qt keeps no frame pointers).
  local unwind=""
  grep -q "^# target: $name\$" "$top/fuzz/lsan.supp" && unwind=":fast_unwind_on_malloc=0"
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1$unwind" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$top/fuzz/lsan.supp" \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$corpus" ${seed_dirs[@]+"${seed_dirs[@]}"} >"$build/logs/$name.log" 2>&1
}

status=${cases_status:-0}
declare -A running=()
report() {
  local pid result=0
  wait -n -p pid "${!running[@]}" || result=$?
  local name=${running[$pid]} log="$build/logs/${running[$pid]}.log"
  unset "running[$pid]"
  local execs cov
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  if [ "$result" -eq 0 ]; then
    printf 'fuzz %-18s ok       execs %-10s cov %s\n' "$name" "${execs:-?}" "${cov:-?}"
  else
    printf 'fuzz %-18s FINDING  see %s\n' "$name" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|broken:|artifact_prefix|Test unit written)' "$log" | head -5 || true
    status=1
  fi
}
for name in "${targets[@]}"; do
  [ ${#running[@]} -lt "$jobs" ] || report
  run_target "$name" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do
  report
done
exit $status
