#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release (into build-bench/, or the folder given as
# $1), runs them and prints one table: each figure's median, its budget and
# whether the budget is met. Exits 1 when a budget is missed.
#
#   bash scripts/bench.sh [build folder]
#
# Every budget is a ratio of two figures taken in the same run, most of them
# in the same process and in pairs close together in time, so that a busy
# machine slows both sides alike: the plot step against the same work done by
# plain code, the window step against four QLineEdit::setText calls, a new
# diagram against filling a plot-sized picture, each drag step against the
# toolkit's floor, the program's start-up and peak memory against those of
# its twin made of plain toolkit widgets, and a start through scripts/run.sh
# against the program's own start.
#
# A second tree with the portable arithmetic (CMake option
# KENNLINIEN_PORTABLE_FLOAT=ON) is built beside the first ("<build
# folder>-portable") and its model, plot and window steps are measured in the
# same run, in turns with the native ones.
#
# Where the web edition is built (scripts/web.sh: build-web/engine and
# build-web/kennlinien.html), its figures join the table: the WebAssembly
# engine's step under Node.js against the portable tree's native step, in
# turns; in headless Chromium the page's step at each level against a floor
# page doing the same texts and the same dirty rectangles (the engine's part
# shown apart), the time from a key to the frame showing it against the same
# for the floor page, and the start of the page to a window ready for keys
# against a twin page without the engine. Without the
# build their rows say so and have no verdict. BENCH_WEB_DIR (default
# build-web) says where the build is.
#
# BENCH_REPETITIONS (default 15) sets the repetitions of each benchmark,
# BENCH_STARTUP_RUNS (default 61) the start-ups of each program and
# BENCH_PORTABLE_ROUNDS (default 9) the rounds of native and portable steps.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-bench}"
portableBuild="$build-portable"
repetitions="${BENCH_REPETITIONS:-15}"
portable_rounds="${BENCH_PORTABLE_ROUNDS:-9}"
startup_runs="${BENCH_STARTUP_RUNS:-61}"
web="${BENCH_WEB_DIR:-$here/build-web}"

"$here/scripts/setup.sh" test
configure() {  # folder, extra options
  local folder="$1"
  shift
  cmake -S "$here" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DKENNLINIEN_BUILD_BENCHMARKS=ON \
    -DKENNLINIEN_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build "$folder" --parallel "$(nproc)" >/dev/null
}
configure "$build"
# The same benchmarks with the portable (MPFR) arithmetic, timed in turns with the native ones.
configure "$portableBuild" -DKENNLINIEN_PORTABLE_FLOAT=ON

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
"$build/bench/bench_window" "${common[@]}" >"$out/window.json"
echo "Starting the program, its twin, an empty window and the program through run.sh" \
  "($startup_runs times each) ..." >&2
# run.sh on an up-to-date build folder whose program is the start-up probe.
mkdir -p "$out/run-build/app"
ln -s "$build/bench/startup_app" "$out/run-build/app/kennlinien"
touch "$out/run-build/.run-stamp"
KENNLINIEN_BUILD_DIR="$out/run-build" "$build/bench/bench_startup" "$startup_runs" "$here/scripts/run.sh" \
  >"$out/startup.txt"
echo "Soak: 100000 sweep steps and 1000 new diagrams ..." >&2
"$build/bench/bench_soak" 100000 1000 >"$out/soak.txt"

# The median rows of the benchmark output as lines "name key value"
# (scripts/bench_medians.py says which).
medians() { python3 "$here/scripts/bench_medians.py" "$1"; }
medians "$out/model.json" >"$out/model.txt"
medians "$out/window.json" >"$out/window.txt"
# The model, plot and window steps of the two back ends in turns, a few
# short repetitions each, so that the ratio portable / native is taken round
# by round under the same load: each round's lines "round name back-end
# figure" (the model's time in ns, a step's median in us).
echo "Model, plot and window steps, native and portable in turns ($portable_rounds rounds) ..." >&2
for ((round = 1; round <= portable_rounds; ++round)); do
  for tree in native portable; do
    folder="$build"
    if [ "$tree" = portable ]; then folder="$portableBuild"; fi
    turn=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json)
    "$folder/bench/bench_model" "${turn[@]}" --benchmark_min_time=0.03 >"$out/turn.json"
    medians "$out/turn.json" | awk -v r="$round" -v t="$tree" '$2 == "real_time" { print r, $1, t, $3 }' \
      >>"$out/turns.txt"
    "$folder/bench/bench_window" "${turn[@]}" --benchmark_filter='^(PlotStep|WindowStep)' \
      >"$out/turn.json"
    medians "$out/turn.json" | awk -v r="$round" -v t="$tree" '$2 == "median_us" { print r, $1, t, $3 }' \
      >>"$out/turns.txt"
  done
done

# The web edition: the engine's step in WebAssembly under Node.js and the
# portable tree's native step, in turns ("round wasm|native us"); the page's
# step and start in Chromium.
have_engine=0
have_page=0
if [ -f "$web/engine/kennlinien_engine.mjs" ] && command -v node >/dev/null; then have_engine=1; fi
if [ -f "$web/kennlinien.html" ] && [ "$have_engine" = 1 ]; then have_page=1; fi
if [ "$have_engine" = 1 ]; then
  echo "The engine's step, WebAssembly and native portable in turns ($portable_rounds rounds) ..." >&2
  for ((round = 1; round <= portable_rounds; ++round)); do
    node "$here/bench/web/wasm_step.mjs" "$web/engine" 5 | awk -v r="$round" '$1 == "median_us" { print r, "wasm", $2 }' \
      >>"$out/web_turns.txt"
    "$portableBuild/bench/bench_web_step" 5 | awk -v r="$round" '$1 == "median_us" { print r, "native", $2 }' \
      >>"$out/web_turns.txt"
  done
fi
if [ "$have_page" = 1 ]; then
  "$here/scripts/setup.sh" webtest
  # shellcheck source=lib/web_npm.sh
  source "$here/scripts/lib/web_npm.sh"
  web_npm_packages "$here" >&2
  echo "The page's step and start in Chromium ..." >&2
  node "$here/bench/web/page_bench.mjs" "$web/kennlinien.html" 15 15 >"$out/page.txt"
fi

get() { awk -v n="$1" -v k="$2" '$1 == n && $2 == k { print $3 }' "$3"; }
value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

fail=0
row() {  # figure, median, budget, verdict (pass/fail/info)
  printf '| %-46s | %22s | %-30s | %-6s |\n' "$1" "$2" "$3" "$4"
  if [ "$4" = fail ]; then fail=1; fi
}
verdict() { if awk "BEGIN { exit !($1) }"; then echo pass; else echo fail; fi; }

echo
echo "Release build, offscreen, $(nproc) cores; medians of $repetitions repetitions" \
  "and of $startup_runs start-ups."
echo
printf '| %-46s | %22s | %-30s | %-6s |\n' "figure" "median" "budget" "result"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..48})" "$(printf -- '-%.0s' {1..23}):" \
  "$(printf -- '-%.0s' {1..32})" "$(printf -- '-%.0s' {1..8})"

for b in VoltageAt Power FormatRounded ParseValue; do
  ns="$(get "BM_$b" real_time "$out/model.txt")"
  row "model: $b" "$(calc '%.1f ns' "$ns")" "-" info
done

# A step against its reference, paired in one benchmark: prints the step's
# row with the ratio and its budget, and the reference's row before it.
paired() {  # name, file, step figure, reference figure, budget factor, budget text
  local us ref ratio
  us="$(get "$1" median_us "$2")"
  ref="$(get "$1" reference_us "$2")"
  ratio="$(get "$1" ratio "$2")"
  row "$4" "$(calc '%.2f us' "$ref")" "-" info
  row "$3" "$(calc '%.2f us (%.3fx)' "$us, $ratio")" "$6" "$(verdict "$ratio <= $5")"
}
paired PlotStep "$out/window.txt" "plot step (compute, four lines, texts)" \
  "reference: the same work in plain code" 2.0 "<= 2.0 x reference"
# On a scaled screen each line is drawn once more, about scale x stroke times
# as many pixels (2 x 1.5 and 3 x 3): a step of some microseconds.
paired PlotStepScaled/percent:150 "$out/window.txt" "plot step at scale 1.5 (lines twice)" \
  "reference: the plot step at scale 1" 5.0 "<= 5.0 x scale 1"
paired PlotStepScaled/percent:300 "$out/window.txt" "plot step at scale 3 (lines twice)" \
  "reference: the plot step at scale 1" 12.0 "<= 12.0 x scale 1"
paired WindowStep "$out/window.txt" "window step, without the repaint" \
  "reference: 4 x QLineEdit::setText" 1.6 "<= 1.6 x reference"
paired NewDiagram "$out/window.txt" "NewDiagram" \
  "reference: fill a plot-sized picture" 2.5 "<= 2.5 x reference"

floor="$(get Drag/level:1 reference_us "$out/window.txt")"
row "drag step + repaint: toolkit floor" "$(calc '%.1f us' "$floor")" "-" info
for level in 1 2 3 4 5 6; do
  us="$(get "Drag/level:$level" median_us "$out/window.txt")"
  ratio="$(get "Drag/level:$level" ratio "$out/window.txt")"
  row "drag step + repaint, level $level" "$(calc '%.1f us (%.2fx)' "$us, $ratio")" \
    "<= 0.7 x floor" "$(verdict "$ratio <= 0.7")"
done
us="$(get DragWithSlider/level:1 median_us "$out/window.txt")"
row "drag step + repaint with the slider, level 1" "$(calc '%.1f us' "$us")" "-" info

ms="$(value startup_ms "$out/startup.txt")"
twin="$(value startup_twin_ms "$out/startup.txt")"
bare="$(value startup_bare_ms "$out/startup.txt")"
row "start-up to first paint: empty window" "$(calc '%.1f ms' "$bare")" "-" info
row "start-up to first paint: twin" "$(calc '%.1f ms' "$twin")" "-" info
# The ratios are the medians of program / twin taken round by round.
ratio="$(value startup_ratio "$out/startup.txt")"
row "start-up to first paint: program" "$(calc '%.1f ms (%.2fx)' "$ms, $ratio")" \
  "<= 1.10 x twin" "$(verdict "$ratio <= 1.10")"

ms="$(value startup_run_script_ms "$out/startup.txt")"
ratio="$(value startup_run_script_ratio "$out/startup.txt")"
row "start-up through run.sh (up-to-date build)" "$(calc '%.1f ms (%.2fx)' "$ms, $ratio")" \
  "<= 5 x program" "$(verdict "$ratio <= 5")"

kib="$(value startup_rss_kib "$out/startup.txt")"
twin="$(value startup_twin_rss_kib "$out/startup.txt")"
bare="$(value startup_bare_rss_kib "$out/startup.txt")"
row "peak RSS: empty window" "$(calc '%d KiB' "$bare")" "-" info
row "peak RSS: twin" "$(calc '%d KiB' "$twin")" "-" info
ratio="$(value startup_rss_ratio "$out/startup.txt")"
row "peak RSS: program" "$(calc '%d KiB (%.2fx)' "$kib, $ratio")" "<= 1.10 x twin" \
  "$(verdict "$ratio <= 1.10")"

growth="$(value soak_rss_growth_kib "$out/soak.txt")"
row "soak: RSS growth (1e5 steps, 1000 diagrams)" "$(calc '%d KiB' "$growth")" "< 256 KiB" \
  "$(verdict "$growth < 256")"

# The portable back end beside the native one, both taken in turns: the
# medians over the rounds of each back end's figure and of the rounds' ratios
# portable / native.
turns() {  # name -> "native portable ratio"
  awk -v n="$1" '$2 == n { v[$1, $3] = $4; rounds[$1] = 1 }
    END { for (r in rounds) print v[r, "native"], v[r, "portable"], v[r, "portable"] / v[r, "native"] }' \
    "$out/turns.txt" | awk '{ a[NR] = $1; b[NR] = $2; c[NR] = $3 }
    function median(x, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && x[j - 1] > x[j]; --j) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
      return (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
    }
    END { print median(a, NR), median(b, NR), median(c, NR) }'
}
for b in VoltageAt Power FormatRounded ParseValue; do
  read -r native ns ratio <<<"$(turns "BM_$b")"
  row "portable model: $b" "$(calc '%.1f ns (%.2fx)' "$ns, $ratio")" "-" info
done
read -r native us ratio <<<"$(turns PlotStep)"
row "plot step, native (in turns)" "$(calc '%.2f us' "$native")" "-" info
row "portable plot step (in turns)" "$(calc '%.2f us (%.2fx)' "$us, $ratio")" \
  "< 4 x native plot step" "$(verdict "$ratio < 4")"
read -r native us ratio <<<"$(turns WindowStep)"
row "window step, native (in turns)" "$(calc '%.2f us' "$native")" "-" info
row "portable window step (in turns)" "$(calc '%.2f us (%.2fx)' "$us, $ratio")" "-" info

if [ "$have_engine" = 1 ]; then
  read -r native us ratio <<<"$(awk '{ v[$1, $2] = $3; rounds[$1] = 1 }
    END { for (r in rounds) print v[r, "native"], v[r, "wasm"], v[r, "wasm"] / v[r, "native"] }' \
    "$out/web_turns.txt" | awk '{ a[NR] = $1; b[NR] = $2; c[NR] = $3 }
    function median(x, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && x[j - 1] > x[j]; --j) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
      return (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
    }
    END { print median(a, NR), median(b, NR), median(c, NR) }')"
  row "engine step, native portable (in turns)" "$(calc '%.2f us' "$native")" "-" info
  row "engine step, WebAssembly in Node.js" "$(calc '%.2f us (%.2fx)' "$us, $ratio")" \
    "<= 3 x native portable" "$(verdict "$ratio <= 3")"
else
  row "engine step, WebAssembly in Node.js" "not built" "(scripts/web.sh)" info
fi
if [ "$have_page" = 1 ]; then
  # The page's step against its floor at every level, the engine's part of
  # it apart (no budget of its own: it is inside the page's step).
  for level in 1 2 3 4 5 6; do
    row "page step, level $level: floor page" "$(calc '%.2f us' "$(value "page_floor_us_l$level" "$out/page.txt")")" "-" info
    row "page step, level $level: engine inside" \
      "$(calc '%.2f us (%.2fx)' "$(value "page_engine_us_l$level" "$out/page.txt"), $(value "page_engine_ratio_l$level" "$out/page.txt")")" \
      "-" info
    ratio="$(value "page_step_ratio_l$level" "$out/page.txt")"
    row "page step, level $level (engine, texts, rect)" \
      "$(calc '%.2f us (%.2fx)' "$(value "page_step_us_l$level" "$out/page.txt"), $ratio")" \
      "<= 2 x floor" "$(verdict "$ratio <= 2")"
    row "page step, level $level, vs floor putting all" \
      "$(calc '%.2f us (%.2fx)' "$(value "page_whole_floor_us_l$level" "$out/page.txt"), $(value "page_whole_ratio_l$level" "$out/page.txt")")" \
      "-" info
  done
  row "page key to its frame: floor page" "$(calc '%.2f ms' "$(value page_floor_key_frame_ms "$out/page.txt")")" "-" info
  row "page key to its frame" \
    "$(calc '%.2f ms (%.2fx)' "$(value page_key_frame_ms "$out/page.txt"), $(value page_key_frame_ratio "$out/page.txt")")" \
    "-" info
  row "page step, level 1, window zoomed 1: the reference" \
    "$(calc '%.2f us' "$(value page_step_zoom1_us "$out/page.txt")")" "-" info
  row "page step, level 1, window zoomed 1.5" \
    "$(calc '%.2f us (%.2fx)' "$(value page_step_zoom15_us "$out/page.txt"), $(value page_step_zoom_ratio "$out/page.txt")")" \
    "-" info
  row "page resize to a new zoom: twin zooming its boxes" \
    "$(calc '%.2f ms' "$(value page_resize_twin_ms "$out/page.txt")")" "-" info
  row "page resize to a new zoom, pictures redrawn" \
    "$(calc '%.2f ms (%.2fx)' "$(value page_resize_ms "$out/page.txt"), $(value page_resize_ratio "$out/page.txt")")" \
    "-" info
  row "page start to ready for keys: twin" "$(calc '%.1f ms' "$(value page_twin_ready_ms "$out/page.txt")")" "-" info
  ratio="$(value page_ready_ratio "$out/page.txt")"
  row "page start to ready for keys" "$(calc '%.1f ms (%.2fx)' "$(value page_ready_ms "$out/page.txt"), $ratio")" \
    "<= 2 x twin" "$(verdict "$ratio <= 2")"
else
  row "page step and start" "not built" "(scripts/web.sh)" info
fi

exit "$fail"
