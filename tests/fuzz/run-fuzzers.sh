#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# for SECONDS (default 600), then prints per target the runs, the coverage and
# whether anything was found. Exits non-zero when any target found something;
# the inputs that did it are kept in build-fuzz/fuzz/findings/<target>/ until
# the next run of that target. What the targets learn accumulates in
# build-fuzz/fuzz/corpus/<target>/; the committed seeds stay as they are.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS]
#
# FUZZ_TARGETS="fuzz_a fuzz_b" runs only those targets. FUZZ_TIMEOUT (10
# unless given) is the wall-clock seconds one input may take before it counts
# as a hang; raise it on a machine busy with other work.
set -eu

seconds=${1:-600}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-fuzz"
here="$root/tests/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFERROWIND_FUZZ=ON -DFERROWIND_BUILD_TESTS=OFF -DFERROWIND_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers

targets=${FUZZ_TARGETS:-"fuzz_settings_ini fuzz_format_catalogue fuzz_option_words fuzz_worker_progress
  fuzz_item_json fuzz_context_json fuzz_uninstall_list fuzz_update_manifest fuzz_dvd_input_text fuzz_dvd_titles
  fuzz_time_field"}

# The DVD target's seeds are the sample disc's IFO files, each behind the byte
# that picks which file of the disc it replaces.
dvd_seeds="$build/fuzz/seeds/fuzz_dvd_titles"
mkdir -p "$dvd_seeds"
selector=0
for name in VIDEO_TS VTS_01_0 VTS_02_0 VTS_03_0; do
  { printf "\\00$selector"; cat "$here/dvd-disc/VIDEO_TS/$name.IFO"; } > "$dvd_seeds/$name.seed"
  selector=$((selector + 1))
done

# Scratch files of the targets (the DVD target's disc) live on tmpfs when
# there is one and go when the script ends, also after a finding.
scratch_base=/dev/shm
[ -d "$scratch_base" ] || scratch_base=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$scratch_base/ferrowind-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
trap 'exit 130' INT TERM

asan_options="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0"

found=0
summary=""
for target in $targets; do
  seeds="$here/corpus/$target"
  [ "$target" = fuzz_dvd_titles ] && seeds=$dvd_seeds
  corpus="$build/fuzz/corpus/$target"
  findings="$build/fuzz/findings/$target"
  log="$build/fuzz/$target.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  echo "== $target: $seconds s (log: $log)"
  set -- -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -artifact_prefix="$findings/"
  ASAN_OPTIONS=$asan_options
  restart=0
  case "$target" in
    fuzz_item_json|fuzz_context_json) set -- "$@" -dict="$here/dict/json.dict" ;;
    fuzz_format_catalogue) set -- "$@" -dict="$here/dict/catalogue.dict" ;;
    # A fault of libdvdread ends the target quietly (see the target), and it
    # starts again from what it has learnt. libdvdread allocates what a
    # damaged byte count says (up to 4 GiB) and copes when that is refused;
    # under ASan, filling such a block takes minutes. Its reports of damaged
    # fields go nowhere.
    fuzz_dvd_titles)
      set -- "$@" -close_fd_mask=2
      ASAN_OPTIONS="$asan_options:max_allocation_size_mb=64:allocator_may_return_null=1"
      restart=1 ;;
  esac
  export ASAN_OPTIONS
  : >"$log"
  status=0
  runs=0
  cov=0
  passes=0
  deadline=$(($(date +%s) + seconds))
  while :; do
    left=$((deadline - $(date +%s)))
    [ "$left" -gt 0 ] || break
    "$build/fuzz/$target" "$@" -max_total_time="$left" "$corpus" "$seeds" >"$log.pass" 2>&1 || status=$?
    cat "$log.pass" >>"$log"
    pass_runs=$(grep -oE '^#[0-9]+' "$log.pass" | tail -n 1 | tr -d '#')
    pass_cov=$(grep -o 'cov: [0-9]*' "$log.pass" | tail -n 1 | sed 's/cov: //')
    runs=$((runs + ${pass_runs:-0}))
    [ "${pass_cov:-0}" -gt "$cov" ] && cov=$pass_cov
    passes=$((passes + 1))
    [ "$restart" -eq 1 ] && [ "$status" -eq 0 ] || break
  done
  rm -f "$log.pass"
  kept=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$kept" -gt 0 ]; then
    result="FOUND (exit $status, $kept input(s) in $findings)"
    found=1
    grep -E 'ERROR|runtime error|property broken|SUMMARY' "$log" | head -n 5 || true
  else
    result="nothing found"
  fi
  [ "$passes" -gt 1 ] && result="$result, $passes passes"
  line=$(printf '%-24s runs: %-10s cov: %-6s %s' "$target" "$runs" "$cov" "$result")
  echo "$line"
  summary="$summary$line
"
done

echo
printf '%s' "$summary"
exit "$found"
