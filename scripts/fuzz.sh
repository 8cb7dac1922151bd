#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (with
# AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and runs
# each for a bounded time, starting from its committed seed corpus:
#
#   fuzz_parse_value, fuzz_format_value      the number texts, native back end
#   fuzz_parse_value_portable,               the same checks with the portable
#   fuzz_format_value_portable               back end (MPFR)
#   fuzz_back_ends                           both back ends on the same input,
#                                            every result compared bit for bit
#
#   KENNLINIEN_FUZZ_SECONDS  seconds per target (30)
#   KENNLINIEN_FUZZ_SEED     libFuzzer's random seed (1), for a repeatable run
#
# A failed check, a crash, a sanitizer report, a leak or a hang (10 s for one
# input) fails the run; the input that did it is kept in build-fuzz/artifacts/
# and can be replayed with `build-fuzz/<target> <file>`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-fuzz"
seconds="${KENNLINIEN_FUZZ_SECONDS:-30}"
seed="${KENNLINIEN_FUZZ_SEED:-1}"

cmake -S "$here/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"

mkdir -p "$build/artifacts"
# One target for its time: its output goes to its log.
fuzz_one()
{
  local target="$1" name="$2"
  local corpus="$build/corpus/$target"  # what this run adds; the seeds stay as committed
  local dict=()
  mkdir -p "$corpus"
  if [ -f "$here/tests/fuzz/$name.dict" ]; then dict=(-dict="$here/tests/fuzz/$name.dict"); fi
  "$build/$target" -max_total_time="$seconds" -timeout=10 -seed="$seed" \
    -use_value_profile=1 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$build/artifacts/$target-" \
    "$corpus" "$here/tests/fuzz/corpus/$name" >"$build/$target.log" 2>&1
}

# Each target runs single-threaded for a fixed time, so as many run at once
# as the machine has cores; their results are shown in order afterwards.
entries=(fuzz_parse_value:parse_value fuzz_parse_value_portable:parse_value
         fuzz_format_value:format_value fuzz_format_value_portable:format_value
         fuzz_back_ends:back_ends)
pids=()
for entry in "${entries[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  echo "--- ${entry%%:*} for $seconds s"
  fuzz_one "${entry%%:*}" "${entry#*:}" &
  pids+=("$!")
done
failed=0
for i in "${!entries[@]}"; do
  target="${entries[$i]%%:*}"
  log="$build/$target.log"
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$log"
    echo "$target FAILED; the input is in $build/artifacts/ (full log: $log)"
    failed=1
    continue
  fi
  echo "--- $target:"
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb' "$log"
done
exit "$failed"
