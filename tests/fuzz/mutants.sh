#!/usr/bin/env bash
# Proves that the fuzz targets find faults: puts each small fault below, one at
# a time, into a scratch copy of the tree, builds the fuzz targets there and
# runs the target that covers the fault for at most SAILBOAT_MUTANT_SECONDS
# (60 by default) from the seed corpus. Prints one row per fault and exits
# non-zero unless every fault was found.
#
#   tests/fuzz/mutants.sh            every fault
#   tests/fuzz/mutants.sh NAME...    only the named ones
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
sailboat_install_missing "${sailboat_packages[@]}" clang libclang-rt-14-dev

seconds="${SAILBOAT_MUTANT_SECONDS:-60}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

names=() targets=() files=() originals=() replacements=()
# mutant NAME TARGET FILE ORIGINAL REPLACEMENT: ORIGINAL must occur exactly once.
mutant() { names+=("$1"); targets+=("$2"); files+=("$3"); originals+=("$4"); replacements+=("$5"); }

mutant hex-f-worth-14 parse_integer runtime/ParseInteger.cpp \
  "return c - 'a' + 10;" "return c == 'f' ? 14 : c - 'a' + 10;"
mutant tab-not-skipped parse_integer runtime/ParseInteger.cpp \
  "(text[pos] == ' ' || text[pos] == '\\t')" "(text[pos] == ' ')"
mutant negative-limit-one-short parse_integer runtime/ParseInteger.cpp \
  "negative ? 2147483648ull : 2147483647ull" "negative ? 2147483647ull : 2147483647ull"
mutant integer-length-256 parse_integer runtime/ParseInteger.cpp \
  "MaxTextLength = 255;" "MaxTextLength = 256;"
mutant exponent-minus-ignored parse_real runtime/ParseReal.cpp \
  "exponentNegative = at(pos) == U'-';" "exponentNegative = false;"
mutant trailing-blank-kept parse_real runtime/ParseReal.cpp \
  "!isPoint(end - 1) && at(end - 1) <= 32" "!isPoint(end - 1) && at(end - 1) < 32"
mutant lone-point-accepted parse_real runtime/ParseReal.cpp \
  $'if (mantissaDigits == 0)\n        Fail(text);' ""
mutant zero-loses-sign parse_real runtime/ParseReal.cpp \
  $'if (value == 0.0)\n        return value;\n    return ApplyExponent' $'if (value == 0.0)\n        return 0.0;\n    return ApplyExponent'
mutant real-length-256 parse_real runtime/ParseReal.cpp \
  "MaxTextLength = 255;" "MaxTextLength = 256;"
mutant split-at-300 parse_real runtime/ParseReal.cpp \
  "SplitExponent = 306;" "SplitExponent = 300;"
mutant thousands-rule-skipped parse_real runtime/ParseReal.cpp \
  "if (thousands != separator && FindAscii(text, thousands)" "if (false && FindAscii(text, thousands)"
mutant split-skipped-at-307 parse_real runtime/ParseReal.cpp \
  "if (exponent > SplitExponent) {" "if (exponent > SplitExponent + 1) {"
mutant negative-split-at-305 parse_real runtime/ParseReal.cpp \
  $'value /= powers[SplitExponent];\n        magnitude -= SplitExponent;' $'value /= powers[SplitExponent - 1];\n        magnitude -= SplitExponent - 1;'
mutant subnormal-flushed parse_real runtime/ParseReal.cpp \
  "return value / powers[static_cast<std::size_t>(magnitude)];" \
  "const double q = value / powers[static_cast<std::size_t>(magnitude)]; return std::fabs(q) < 2.2250738585072014e-308 ? 0.0 * q : q;"
mutant vertex-3-unchecked figure geometry/Figure.cpp \
  "result.PointX[i] = ToInt32(std::int64_t{figure.PointX[i]} + dx);" \
  "result.PointX[i] = i == 3 ? static_cast<std::int32_t>(std::int64_t{figure.PointX[i]} + dx) : ToInt32(std::int64_t{figure.PointX[i]} + dx);"
mutant centre-y-from-x figure geometry/Figure.cpp \
  "result.CenterY = Scaled(result.CenterY, k);" "result.CenterY = Scaled(result.CenterX, k);"
mutant rotate-y-from-new-x figure geometry/Figure.cpp \
  "cy + RoundHalfEven(dx * s)" "cy + RoundHalfEven(static_cast<double>(result.PointX[i] - cx) * s)"
mutant rotate-sign-dropped figure geometry/Figure.cpp \
  "- RoundHalfEven(dy * s)" "+ RoundHalfEven(dy * s)"
mutant ties-away-from-zero figure geometry/RoundHalfEven.cpp \
  "std::nearbyint(v)" "std::round(v)"
mutant overflow-as-invalid-op figure geometry/RoundHalfEven.cpp \
  $'throw EOverflow();\n    return RoundHalfEven' $'throw EInvalidOp();\n    return RoundHalfEven'
mutant t-recomputed curve curve/Curve.cpp \
  "t = t + step;" "t = step * n;"
mutant pi-short curve curve/Curve.cpp \
  "Pi = 3.141592653589793;" "Pi = 3.14159265358979;"
mutant sample-skipped-at-51 curve curve/Curve.cpp \
  $'        ++n;\n' $'        ++n;\n        if (n == 51)\n            t = t + step;\n'
mutant ymin-comparison-reversed curve curve/Curve.h \
  "if (samples.CurveY[i] < ymin)" "if (samples.CurveY[i] > ymin)"
mutant row-check-one-sided curve curve/Curve.h \
  $'if (rounded < std::int64_t{h} - std::numeric_limits<std::int32_t>::max() ||\n        rounded >' "if (rounded >"

selected=("$@")
wanted() {
  [ ${#selected[@]} -eq 0 ] && return 0
  local name
  for name in "${selected[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

echo "Copying the tree to $scratch"
tar -C "$SAILBOAT_ROOT" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$scratch" -xf -
CC=clang CXX=clang++ cmake -S "$scratch" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSAILBOAT_FUZZ=ON -DSAILBOAT_GUI=OFF -DSAILBOAT_SANITIZE=ON >"$scratch/configure.log"

# Replaces the one occurrence of ORIGINAL in FILE; fails if there is none or more.
apply() {
  ORIGINAL="$2" REPLACEMENT="$3" perl -0777 -i -pe \
    'my $n = s/\Q$ENV{ORIGINAL}\E/$ENV{REPLACEMENT}/g; die "found $n times\n" unless $n == 1' "$1"
}

printf '| fault | target | found | executions | seconds |\n|---|---|---|---|---|\n'
missed=0
for i in "${!names[@]}"; do
  wanted "${names[$i]}" || continue
  file="$scratch/${files[$i]}"
  target="${targets[$i]}"
  cp "$file" "$scratch/original"
  if ! apply "$file" "${originals[$i]}" "${replacements[$i]}" 2>"$scratch/apply.log"; then
    printf '| %s | %s | not applied: %s | - | - |\n' "${names[$i]}" "$target" "$(cat "$scratch/apply.log")"
    missed=$((missed + 1))
    continue
  fi
  if ! cmake --build "$scratch/build" --target "fuzz_$target" --parallel "$(nproc)" >"$scratch/build.log" 2>&1; then
    printf '| %s | %s | does not build | - | - |\n' "${names[$i]}" "$target"
    missed=$((missed + 1))
  else
    corpus="$scratch/corpus-$i"
    mkdir -p "$corpus" "$scratch/artifacts"
    log="$scratch/run-$i.log"
    dictionary="$SAILBOAT_ROOT/tests/fuzz/dictionaries/$target.dict"
    extra=()
    [ -f "$dictionary" ] && extra=(-dict="$dictionary")
    start=$(date +%s)
    status=0
    (cd "$scratch/artifacts" && UBSAN_OPTIONS=halt_on_error=1 "$scratch/build/tests/fuzz/fuzz_$target" \
      "$corpus" "$SAILBOAT_ROOT/tests/fuzz/corpus/$target" -seed=1 -max_total_time="$seconds" \
      -use_value_profile=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${extra[@]}") >"$log" 2>&1 || status=$?
    elapsed=$(($(date +%s) - start))
    executions=$(sed -n 's/^found after \([0-9]*\) executions$/\1/p' "$log" | tail -n 1)
    [ -n "$executions" ] || executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$executions" ] || executions=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
    if [ "$status" -ne 0 ] && grep -qE 'property violated|ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error' "$log"; then
      printf '| %s | %s | yes | %s | %s |\n' "${names[$i]}" "$target" "${executions:-?}" "$elapsed"
    else
      printf '| %s | %s | **no** | %s | %s |\n' "${names[$i]}" "$target" "${executions:-?}" "$elapsed"
      missed=$((missed + 1))
    fi
  fi
  cp "$scratch/original" "$file"
done
if [ "$missed" -ne 0 ]; then
  echo "$missed fault(s) not found" >&2
  exit 1
fi
echo "every fault found"
