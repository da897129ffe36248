#!/usr/bin/env bash
# Compiles the locales that the separator tests start the program in into a
# folder of the tests' own, for LOCPATH: a machine may have none but C.
set -euo pipefail
mkdir -p "$LOCALES"
for locale in ru_RU de_DE de_CH fr_CH ar_EG; do
  [ -d "$LOCALES/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$LOCALES/$locale.UTF-8"
done
echo "locales in $LOCALES: $(ls "$LOCALES" | tr '\n' ' ')"
