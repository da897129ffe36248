#!/usr/bin/env bash
# The start-up probe of ./bench.sh measures a program whose first top-level
# windows cannot be drawn into, and the real program, without dying of an X
# error about a window it merely watches.
source "$(dirname "$0")/../support/lib.sh"
start_x
for program in "$NOISY_WINDOWS" "$SAILBOAT"; do
  out=$("$STARTUP_PROBE" "$program" 2>"$WORK/probe.err") || fail "the probe failed on $program: $(cat "$WORK/probe.err")"
  read -r mapped mappedKiB drawn drawnKiB <<<"$out"
  [ "$mapped" -gt 0 ] && [ "$drawn" -ge "$mapped" ] && [ "$mappedKiB" -gt 0 ] && [ "$drawnKiB" -ge "$mappedKiB" ] ||
    fail "the probe reported '$out' for $program"
  echo "$(basename "$program"): mapped after $mapped µs, drawn after $drawn µs"
done
echo "PASS: probe"
