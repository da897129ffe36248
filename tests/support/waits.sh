# shellcheck shell=bash
# Waits for a state, never for a time: each wait ends as soon as its state
# comes, and fails only after one generous budget, WAIT_SECONDS (a minute
# unless told), so that a fast machine loses nothing and a loaded one has
# the time it needs. Sourced by the tests' lib.sh and by scripts that drive
# the program, as scripts/screenshot.sh does.
WAIT_SECONDS="${WAIT_SECONDS:-60}"

# wait_until COMMAND...: runs COMMAND until it succeeds; 1 after the budget.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# settled_screenshot FILE: a picture of the screen once two taken one after
# the other are the same, so that what was typed or clicked before has been
# painted; 1 when the screen never settles within the budget.
settled_screenshot() {
  local file="$1" deadline=$((SECONDS + WAIT_SECONDS))
  import -window root "ppm:$file.before"
  while :; do
    import -window root "ppm:$file.after"
    if cmp -s "$file.before" "$file.after"; then
      convert "ppm:$file.after" "$file"
      rm -f "$file.before" "$file.after"
      return 0
    fi
    [ "$SECONDS" -ge "$deadline" ] && return 1
    mv "$file.after" "$file.before"
  done
}
