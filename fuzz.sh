#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (600 by default), all
# at once and sharing the machine's cores, each from its corpus in
# tests/fuzz/corpus/. What a run learns is merged back into that corpus,
# keeping only inputs that add coverage. Prints executions, coverage and
# findings per target; exits non-zero if any target found a fault, whose
# input is kept in build-fuzz/findings/.
#
#   ./fuzz.sh [seconds]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
sailboat_install_missing "${sailboat_packages[@]}" clang libclang-rt-14-dev

seconds="${1:-600}"
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;; esac

tree="$SAILBOAT_ROOT/build-fuzz"
CC=clang CXX=clang++ SAILBOAT_BUILD="$tree" sailboat_build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAILBOAT_FUZZ=ON -DSAILBOAT_GUI=OFF -DSAILBOAT_SANITIZE=ON >/dev/null

targets=()
for corpus in "$SAILBOAT_ROOT"/tests/fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")")
done
workers=$(($(nproc) / ${#targets[@]}))
[ "$workers" -ge 1 ] || workers=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$tree/findings"
mkdir -p "$findings"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

echo "Fuzzing ${targets[*]} for $seconds s, $workers worker(s) each"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target" "$findings/$target"
  dictionary="$SAILBOAT_ROOT/tests/fuzz/dictionaries/$target.dict"
  extra=()
  [ -f "$dictionary" ] && extra=(-dict="$dictionary")
  (cd "$work" && exec "$tree/tests/fuzz/fuzz_$target" "$work/$target" "$SAILBOAT_ROOT/tests/fuzz/corpus/$target" \
    -fork="$workers" -max_total_time="$seconds" -use_value_profile=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$target/" -print_final_stats=1 "${extra[@]}") >"$work/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

printf '\n| target | executions | coverage (edges) | features | corpus added | findings |\n|---|---|---|---|---|---|\n'
for target in "${targets[@]}"; do
  log="$work/$target.log"
  # Fork mode prints "#N: cov: C ft: F corp: ..." lines; the last one sums up.
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  coverage=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  features=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  before=$(find "$SAILBOAT_ROOT/tests/fuzz/corpus/$target" -type f | wc -l)
  "$tree/tests/fuzz/fuzz_$target" -merge=1 "$SAILBOAT_ROOT/tests/fuzz/corpus/$target" "$work/$target" \
    >"$work/$target.merge.log" 2>&1 || status=1
  after=$(find "$SAILBOAT_ROOT/tests/fuzz/corpus/$target" -type f | wc -l)
  found=$(find "$findings/$target" -type f | wc -l)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$target" "${executions:-?}" "${coverage:-?}" "${features:-?}" \
    "$((after - before))" "$found"
  if [ "$found" -ne 0 ]; then
    status=1
    grep -E 'property violated|ERROR:|runtime error' "$log" | head -n 5 >&2 || true
  fi
done
exit "$status"
