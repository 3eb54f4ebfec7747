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
# FUZZ_TARGETS="fuzz_a fuzz_b" runs only those targets.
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
  fuzz_item_json fuzz_context_json fuzz_uninstall_list fuzz_dvd_titles"}

# The DVD target's seeds are the sample disc's IFO files, each behind the byte
# that picks which file of the disc it replaces.
dvd_seeds="$build/fuzz/seeds/fuzz_dvd_titles"
mkdir -p "$dvd_seeds"
selector=0
for name in VIDEO_TS VTS_01_0 VTS_02_0 VTS_03_0; do
  { printf "\\00$selector"; cat "$here/dvd-disc/VIDEO_TS/$name.IFO"; } > "$dvd_seeds/$name.seed"
  selector=$((selector + 1))
done

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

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
  set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/"
  case "$target" in
    fuzz_item_json|fuzz_context_json) set -- "$@" -dict="$here/dict/json.dict" ;;
    fuzz_format_catalogue) set -- "$@" -dict="$here/dict/catalogue.dict" ;;
  esac
  status=0
  "$build/fuzz/$target" "$@" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | sed 's/cov: //')
  kept=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$kept" -gt 0 ]; then
    result="FOUND (exit $status, $kept input(s) in $findings)"
    found=1
    grep -E 'ERROR|runtime error|property broken|SUMMARY' "$log" | head -n 5 || true
  else
    result="nothing found"
  fi
  line=$(printf '%-24s runs: %-10s cov: %-6s %s' "$target" "${runs:-?}" "${cov:-?}" "$result")
  echo "$line"
  summary="$summary$line
"
done

echo
printf '%s' "$summary"
exit "$found"
