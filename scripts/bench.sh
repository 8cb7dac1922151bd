#!/usr/bin/env bash
# Builds the benchmarks in Release (into build-bench/, or the folder given as
# $1), runs them and prints one table: each figure's median, its budget and
# whether the budget is met. Exits 1 when a budget is missed.
#
#   bash scripts/bench.sh [build folder]
#
# BENCH_REPETITIONS (default 15) sets the repetitions of each benchmark,
# BENCH_STARTUP_RUNS (default 31) the start-ups of each program. The machine
# should be otherwise idle; on a shared one, expect noise of a few per cent.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
repetitions="${BENCH_REPETITIONS:-15}"
startup_runs="${BENCH_STARTUP_RUNS:-31}"

"$here/scripts/setup.sh" test
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKENNLINIEN_BUILD_BENCHMARKS=ON \
  -DKENNLINIEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null

export QT_QPA_PLATFORM=offscreen
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then  # the toolkit warns without one
  mkdir -m 700 "$out/runtime"
  export XDG_RUNTIME_DIR="$out/runtime"
fi

common=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
        --benchmark_enable_random_interleaving=true --benchmark_format=json)
echo "Running the benchmarks ($repetitions repetitions each) ..." >&2
"$build/bench/bench_model" "${common[@]}" --benchmark_min_time=0.1 >"$out/model.json"
"$build/bench/bench_window" "${common[@]}" --benchmark_min_time=0.2 >"$out/window.json"
echo "Starting the program and its baselines ($startup_runs times each) ..." >&2
"$build/bench/bench_startup" "$startup_runs" >"$out/startup.txt"
echo "Soak: 100000 sweep steps and 1000 new diagrams ..." >&2
"$build/bench/bench_soak" 100000 1000 >"$out/soak.txt"

# The median rows of the benchmark output as "name real_time_ns median_us"
# (median_us is the median step of a repetition; the median row holds its
# median over the repetitions).
medians() {
  awk '
    /"name":/           { name = $2; gsub(/[",]/, "", name) }
    /"aggregate_name":/ { agg = $2; gsub(/[",]/, "", agg) }
    /"real_time":/      { real = $2; gsub(/,/, "", real) }
    /"time_unit":/      { unit = $2; gsub(/[",]/, "", unit) }
    /"median_us":/      { med = $2; gsub(/,/, "", med) }
    /^    }/ {
      if (agg == "median") {
        scale = (unit == "us") ? 1000 : (unit == "ms") ? 1e6 : 1
        sub(/_median$/, "", name); sub(/\/iterations:[0-9]+/, "", name); sub(/\/manual_time/, "", name)
        print name, real * scale, (med == "" ? "-" : med)
      }
      name = agg = real = unit = med = ""
    }' "$1"
}
medians "$out/model.json" >"$out/model.txt"
medians "$out/window.json" >"$out/window.txt"

value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }

fail=0
row() {  # figure, median, budget, verdict (pass/fail/info)
  printf '| %-46s | %18s | %-27s | %-6s |\n' "$1" "$2" "$3" "$4"
  if [ "$4" = fail ]; then fail=1; fi
}
verdict() { if awk "BEGIN { exit !($1) }"; then echo pass; else echo fail; fi; }

echo
echo "Release build, offscreen, $(nproc) cores; medians of $repetitions repetitions."
echo
printf '| %-46s | %18s | %-27s | %-6s |\n' "figure" "median" "budget" "result"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..19}):" \
  "$(printf -- '-%.0s' {1..29})" "$(printf -- '-%.0s' {1..8})"

for b in BM_VoltageAt BM_Power BM_FormatRounded BM_ParseValue; do
  ns="$(value "$b" "$out/model.txt")"
  row "model: ${b#BM_}" "$(printf '%.1f ns' "$ns")" "-" info
done

ns="$(value PlotStep "$out/window.txt")"
row "plot step (compute and four lines)" "$(printf '%.2f us' "$(awk "BEGIN{print $ns/1000}")")" \
  "< 2 us" "$(verdict "$ns < 2000")"

us="$(awk '$1 == "WindowStep" { print $3 }' "$out/window.txt")"
row "window step, without the repaint" "$(printf '%.2f us' "$us")" "< 25 us" "$(verdict "$us < 25")"

us="$(awk '$1 == "NewDiagram" { print $3 }' "$out/window.txt")"
row "NewDiagram" "$(printf '%.2f us' "$us")" "< 150 us" "$(verdict "$us < 150")"

floor="$(awk '$1 == "DragFloor" { print $3 }' "$out/window.txt")"
row "drag step + repaint: toolkit floor" "$(printf '%.1f us' "$floor")" "-" info
for level in 1 2 3 4 5 6; do
  us="$(awk -v n="Drag/level:$level" '$1 == n { print $3 }' "$out/window.txt")"
  ratio="$(awk "BEGIN{printf \"%.2f\", $us/$floor}")"
  row "drag step + repaint, level $level" "$(printf '%.1f us (%sx)' "$us" "$ratio")" \
    "<= 1.1 x floor and < 500 us" "$(verdict "$us <= 1.1 * $floor && $us < 500")"
done
us="$(awk '$1 == "DragWithSlider/level:1" { print $3 }' "$out/window.txt")"
row "drag step + repaint with the slider, level 1" "$(printf '%.1f us' "$us")" "-" info

ms="$(value startup_ms "$out/startup.txt")"
bare="$(value startup_bare_ms "$out/startup.txt")"
label="$(value startup_label_ms "$out/startup.txt")"
row "start-up to first paint: bare window" "$(printf '%.1f ms' "$bare")" "-" info
row "start-up to first paint: window + 1 label" \
  "$(printf '%.1f ms (%.2fx)' "$label" "$(awk "BEGIN{print $label/$bare}")")" "-" info
row "start-up to first paint: program" \
  "$(printf '%.1f ms (%.2fx)' "$ms" "$(awk "BEGIN{print $ms/$bare}")")" \
  "<= 1.15 x bare window" "$(verdict "$ms <= 1.15 * $bare")"

kib="$(value startup_rss_kib "$out/startup.txt")"
bare="$(value startup_bare_rss_kib "$out/startup.txt")"
label="$(value startup_label_rss_kib "$out/startup.txt")"
row "peak RSS: bare window" "$(printf '%d KiB' "$bare")" "-" info
row "peak RSS: window + 1 label" \
  "$(printf '%d KiB (%.2fx)' "$label" "$(awk "BEGIN{print $label/$bare}")")" "-" info
row "peak RSS: program" "$(printf '%d KiB (%.2fx)' "$kib" "$(awk "BEGIN{print $kib/$bare}")")" \
  "<= 1.15 x bare window" "$(verdict "$kib <= 1.15 * $bare")"

growth="$(value soak_rss_growth_kib "$out/soak.txt")"
row "soak: RSS growth (1e5 steps, 1000 diagrams)" "$(printf '%d KiB' "$growth")" "< 256 KiB" \
  "$(verdict "$growth < 256")"

exit "$fail"
