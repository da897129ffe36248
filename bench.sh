#!/usr/bin/env bash
# Builds the benchmarks in Release and prints one table: each figure beside
# its floor, measured in the same run, with the ratio against its target.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

sailboat_install_missing "${sailboat_packages[@]}" "${sailboat_test_packages[@]}"
BENCH_BUILD="$SAILBOAT_ROOT/build-bench"
log="$SAILBOAT_ROOT/build-bench.log"
SAILBOAT_BUILD="$BENCH_BUILD" sailboat_build -DCMAKE_BUILD_TYPE=Release -DSAILBOAT_BENCH=ON -DSAILBOAT_TESTS=OFF \
  >"$log" 2>&1 || { cat "$log"; exit 1; }
RUNS="${SAILBOAT_STARTUP_RUNS:-15}"

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
echo "| measured | time (µs) | floor | floor (µs) | ratio | target | holds |"
echo "|---|---|---|---|---|---|---|"
bench_log="$SAILBOAT_ROOT/build-bench/benchmarks.log"
QT_QPA_PLATFORM=offscreen "$BENCH_BUILD/bench/sailboat_bench" --benchmark_enable_random_interleaving=true 2>"$bench_log" ||
  { tail -30 "$bench_log" >&2; echo "bench: the benchmarks (bench/sailboat_bench) failed; their log is $bench_log" >&2; exit 1; }

# Start-up: process start until the first window is mapped on a real X
# server, and until the program first draws into it, against a bare Qt
# Widgets program, alternating runs.
fdfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -nolisten unix 3>"$fdfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
DISPLAY=":$(tr -d '\n' <"$fdfile")"
export DISPLAY
unset QT_QPA_PLATFORM
probe="$BENCH_BUILD/bench/startup_probe"
# The program, its two windows in plain Qt, and a bare window, alternating.
programs=(app/sailboat bench/plain_forms bench/bare_window)
names=(ours plain bare)
# probe PROGRAM: one start-up measurement. A loaded machine may make one run
# miss the probe's time limit, so a failed run is tried twice more before the
# benchmark says which program and which step failed.
probe() {
  local attempt output
  for attempt in 1 2 3; do
    if output="$("$probe" "$BENCH_BUILD/$1" 2>"$BENCH_BUILD/probe.log")" && [ -n "$output" ]; then
      echo "$output"
      return 0
    fi
    echo "bench: the start-up probe of $1 failed (try $attempt of 3): $(tr '\n' ' ' <"$BENCH_BUILD/probe.log")" >&2
  done
  echo "bench: giving up on the start-up of $1" >&2
  return 1
}
for program in "${programs[@]}"; do probe "$program" >/dev/null; done
declare -A samples
for _ in $(seq "$RUNS"); do
  for i in "${!programs[@]}"; do
    read -r t r dt dr < <(probe "${programs[$i]}") || exit 1
    samples[${names[$i]}.map]+="$t " samples[${names[$i]}.mapKiB]+="$r "
    samples[${names[$i]}.drawn]+="$dt " samples[${names[$i]}.drawnKiB]+="$dr "
  done
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END { print low "–" high }'; }
# row WHAT UNIT KEY FLOOR_NAME FLOOR_KEY TARGET
row() {
  local what="$1" unit="$2" key="$3" floor="$4" floorKey="$5" target="$6"
  local a b
  read -ra a <<<"${samples[ours.$key]}"
  read -ra b <<<"${samples[$floorKey.$key]}"
  awk -v what="$what" -v a="$(median "${a[@]}")" -v floor="$floor" -v b="$(median "${b[@]}")" -v unit="$unit" \
    -v sa="$(spread "${a[@]}")" -v sb="$(spread "${b[@]}")" -v target="$target" 'BEGIN {
    r = a / b; printf "| %s | %.0f %s (%s) | %s | %.0f %s (%s) | %.3f | ratio ≤ %s | %s |\n", what, a, unit, sa, floor, b, unit, sb, r, target, (r <= target ? "yes" : "no") }'
}
for floor in "plain same controls in plain Qt, both windows 1.05" "bare bare Qt window, same size 1.1"; do
  read -r floorKey floorText <<<"$floor"
  target=${floorText##* }
  floorText=${floorText% *}
  row "start-up until Form1 is mapped (median, range of $RUNS)" µs map "$floorText" "$floorKey" "$target"
  row "peak memory until Form1 is mapped (median, range of $RUNS)" KiB mapKiB "$floorText" "$floorKey" "$target"
  row "start-up until Form1's content is first drawn (median, range of $RUNS)" µs drawn "$floorText" "$floorKey" "$target"
  row "peak memory until Form1's content is first drawn (median, range of $RUNS)" KiB drawnKiB "$floorText" "$floorKey" "$target"
done

# The page in three browsers against a plain HTML page with Form1's
# controls and no script, measured in the same run.
source "$SAILBOAT_ROOT/scripts/web-build.sh"
source "$SAILBOAT_ROOT/scripts/npm-tools.sh"
sailboat_install_missing "${sailboat_web_packages[@]}" "${sailboat_browser_packages[@]}"
web_log="$SAILBOAT_ROOT/build-web-bench.log"
"$SAILBOAT_ROOT/web.sh" >"$web_log" 2>&1 || { tail -50 "$web_log"; echo "bench: web.sh failed" >&2; exit 1; }
version="$(sailboat_version)"
SAILBOAT_NPM_TOOLS="$(sailboat_npm_folder)"
SAILBOAT_LIGHTHOUSE="$(sailboat_npm_folder "${sailboat_bench_npm_tools[@]}")"
export SAILBOAT_NPM_TOOLS SAILBOAT_LIGHTHOUSE
echo
/usr/bin/python3 "$SAILBOAT_ROOT/bench/web_load.py" "${SAILBOAT_WEB_RUNS:-5}" \
  "$SAILBOAT_ROOT/dist/sailboat-$version-web" "$SAILBOAT_ROOT/dist/sailboat-$version.html" \
  "$SAILBOAT_ROOT/build-web/bench-load"

# The page's server under crowds of clients that drip a byte every 5 s, at
# Debian's usual limit of open files and at a high one.
echo
/usr/bin/python3 "$SAILBOAT_ROOT/bench/serve_crowd.py" "$SAILBOAT_ROOT/dist/sailboat-$version-web"
