#!/usr/bin/env bash
# The set-up waits for another apt-get that holds the package lists' lock,
# and says so, instead of failing: an apt-get of the test's own stands in
# for Debian's, held by the lock once, then installing. A failure of any
# other kind still fails at once.
set -euo pipefail
WORK="${WORK:-$(mktemp -d)}"
mkdir -p "$WORK/bin"
cat >"$WORK/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
# Held the first time it is asked to update; fails as told otherwise.
state="$(dirname "$0")/../updates"
if [[ " $* " == *" update "* ]]; then
  echo x >>"$state"
  if [ "$(wc -l <"$state")" = 1 ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
    exit 100
  fi
  [ -n "${FAKE_BROKEN:-}" ] && { echo "E: The repository is broken" >&2; exit 100; }
  exit 0
fi
echo "installed $*"
FAKE
# A user who is not root runs apt-get through sudo, whose own path would
# pass over the fake: a sudo of the test's own runs the command as it is.
cat >"$WORK/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
chmod +x "$WORK/bin/apt-get" "$WORK/bin/sudo"

run() {
  rm -f "$WORK/updates"
  PATH="$WORK/bin:$PATH" bash -c 'set -euo pipefail; source "$1/scripts/setup.sh"; sailboat_install_missing sailboat-no-such-package' \
    _ "$(cd "$(dirname "$0")/../.." && pwd)" >"$WORK/out.log" 2>&1
}

run || { cat "$WORK/out.log"; echo "FAIL: the set-up gave up on a held lock"; exit 1; }
grep -q "Waiting for another apt-get" "$WORK/out.log" || { cat "$WORK/out.log"; echo "FAIL: it did not say it waits"; exit 1; }
grep -q "installed .*sailboat-no-such-package" "$WORK/out.log" || { cat "$WORK/out.log"; echo "FAIL: nothing installed"; exit 1; }
[ "$(wc -l <"$WORK/updates")" = 2 ] || { echo "FAIL: $(wc -l <"$WORK/updates") updates for one held lock"; exit 1; }
echo "a held lock: the set-up waited, said so, and installed"

if FAKE_BROKEN=1 run; then
  echo "FAIL: a broken repository was taken for success"
  exit 1
fi
grep -q "The repository is broken" "$WORK/out.log" || { cat "$WORK/out.log"; echo "FAIL: the error was not shown"; exit 1; }
echo "another failure: the set-up failed and showed apt-get's error"
echo "PASS: apt lock"
