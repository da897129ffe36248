source "$(dirname "$0")/lib.sh"; fail "not written"
