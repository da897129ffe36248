# shellcheck shell=bash
# Orca's utterances, step by step, for the tests that have Orca read a
# program: each step is named and timed, and what Orca says from then until
# the next step belongs to it. Orca writes its debug log (SPOKEN) through a
# buffer, so it is read once Orca has ended. Sourced after lib.sh.
# private_session ARGS...: runs the calling script again inside a D-Bus
# session of its own, with its own runtime folder and home, so that Orca and
# the accessibility bus reach nothing of the machine's. Returns only inside.
private_session() {
  [ "${1:-}" = "--inside" ] && return 0
  export XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home"
  rm -rf "$XDG_RUNTIME_DIR" "$HOME"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME"
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  trap - EXIT
  exec dbus-run-session -- bash "$0" --inside
}

# Orca refuses to start beside another Orca of the same user, whatever its
# session, and the test never replaces or stops the user's own screen
# reader: with one running, the test is skipped (exit code 77), saying why.
skip_if_orca_runs() {
  local running
  running="$(pgrep -u "$(id -u)" -x orca || true)"
  [ -z "$running" ] && return 0
  echo "SKIP: another Orca of this user runs (pid $(echo $running | tr '\n' ' ')); Orca cannot run beside it, and the test does not stop it"
  exit 77
}

# Starts the accessibility bus (BUS_PID) and Orca (ORCA_PID), with its
# settings in the test's folder and its debug log in SPOKEN.
start_orca() {
  skip_if_orca_runs
  SPOKEN="$WORK/orca-debug.out"
  rm -f "$SPOKEN"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  # For the scripts that stop it.
  # shellcheck disable=SC2034
  BUS_PID=$!
  LANG=C.UTF-8 LC_ALL=C.UTF-8 orca --debug-file="$SPOKEN" -u "$WORK/orca-prefs" >"$WORK/orca.log" 2>&1 &
  ORCA_PID=$!
}

# Waits until Orca listens: until the accessibility bus's registry holds the
# event listeners that Orca registers as it starts, the window and focus
# events among them. A program started before would start unheard.
wait_for_orca() {
  local address
  address="$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus org.a11y.Bus.GetAddress |
    tr -d ' ')"
  orca_listens() {
    local events
    # Orca that ended waits for nothing: where another Orca came first, it
    # declines to start, and the test is skipped as it is beside one.
    if ! kill -0 "$ORCA_PID" 2>/dev/null; then
      if grep -q "already running" "$WORK/orca.log"; then
        echo "SKIP: another Orca of this user started meanwhile; Orca cannot run beside it: $(head -1 "$WORK/orca.log")"
        exit 77
      fi
      fail "Orca ended as it started: $(cat "$WORK/orca.log")"
    fi
    events="$(dbus-send --bus="$address" --dest=org.a11y.atspi.Registry --print-reply /org/a11y/atspi/registry \
      org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null)" || return 1
    local event
    for event in Window:Activate: Object:StateChanged:Focused Object:PropertyChange:AccessibleDescription \
      Document:LoadComplete:; do
      grep -qF "\"$event\"" <<<"$events" || return 1
    done
  }
  wait_until orca_listens || fail "Orca did not start listening within $WAIT_SECONDS s: $(cat "$WORK/orca.log")"
}

STEPS=() TIMES=()
step() {
  STEPS+=("$1")
  TIMES+=("$(date +%H:%M:%S.%N | cut -c1-15)")
}
settle() { sleep "${1:-1.5}"; }

# said STEP: the utterances of that step, one a line.
said() {
  local i
  for i in "${!STEPS[@]}"; do
    [ "${STEPS[$i]}" = "$1" ] || continue
    awk -v from="${TIMES[$i]}" -v to="${TIMES[$((i + 1))]}" '
      match($0, /^[0-9:.]+ - SPEECH OUTPUT: /) {
        t = substr($0, 1, 15)
        if (t >= from && t < to) { text = substr($0, RLENGTH + 1); sub(/\{.*$/, "", text); print text }
      }' "$SPOKEN"
  done
}
# expect_said STEP TEXT: Orca said TEXT (a fixed string) during STEP.
expect_said() {
  said "$1" | grep -qF -- "$2" && return 0
  echo "Orca said during \"$1\":" >&2
  said "$1" | sed 's/^/  /' >&2
  fail "$1: Orca did not say \"$2\""
}
expect_not_said() {
  said "$1" | grep -qF -- "$2" || return 0
  said "$1" | sed 's/^/  /' >&2
  fail "$1: Orca said \"$2\""
}

# Prints every step with what Orca said in it.
print_steps() {
  local name
  for name in "${STEPS[@]}"; do
    [ "$name" = end ] && continue
    echo "$name:"
    said "$name" | sed 's/^/  /'
  done
}

# Ends Orca (ORCA_PID), so that its log is complete. Orca declines to start
# beside another Orca of the same user, which these tests do not replace.
stop_orca() {
  kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended early: $(cat "$WORK/orca.log")"
  kill "$ORCA_PID"
  for _ in $(seq 100); do
    kill -0 "$ORCA_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$ORCA_PID" 2>/dev/null; then
    fail "Orca did not end"
  fi
}
