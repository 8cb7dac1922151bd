#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the names of every C++ source file of the source tree that this
# build compiles, and of the tree's headers they include, with clang-tidy's
# readability-identifier-naming as .clang-tidy configures it. The files are
# found by pattern, so a new file or folder is checked as soon as a build
# compiles it; build folders, hidden folders and
# what the build generates (moc files) are not the project's own sources.
# Any finding, and any file clang-tidy cannot read, fails the check.
#
# Reading Qt's headers takes clang-tidy a few seconds per file, so a file that
# passed is not checked again while nothing it can depend on has changed: the
# file, any header of the tree, the compile commands, .clang-tidy and
# clang-tidy itself (BUILD_DIR/tests/style/naming_passed holds digests of
# these for every file that passed).
#
#   identifier_naming.sh SOURCE_DIR BUILD_DIR CLANG_TIDY
set -euo pipefail
src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
tidy="${3:-}"

if [ -z "$tidy" ] || ! command -v "$tidy" >/dev/null; then
  echo "clang-tidy is missing (bash scripts/setup.sh test installs it)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 1
fi

# The project's folders: every folder at the top of the tree but build
# folders and hidden ones.
folders=()
while IFS= read -r -d '' folder; do
  [ "$folder" -ef "$build" ] && continue
  folders+=("$(basename "$folder")")
done < <(find "$src" -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' -print0 | sort -z)

sources=()
headers=()
for folder in "${folders[@]}"; do
  while IFS= read -r -d '' file; do
    case "$file" in
      *.cpp | *.cc) sources+=("$file") ;;
      *) headers+=("$file") ;;
    esac
  done < <(find "$src/$folder" -path "$build" -prune -o -type f \
             \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)
done
if [ "${#sources[@]}" -eq 0 ]; then
  echo "no sources found under $src" >&2
  exit 1
fi

# Only the files this build compiles have compile flags to be read with; a
# file of a target that this build leaves out (benchmarks, fuzz targets, the
# WebAssembly engine) is named here and checked only where a build with the
# naming check compiles it (the benchmarks in scripts/test.sh's Release build).
compiled="$(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    print(os.path.realpath(os.path.join(entry["directory"], entry["file"])))
' "$build/compile_commands.json" | sort -u)"
checked=()
left_out=()
for file in "${sources[@]}"; do
  if grep -qxF "$(realpath "$file")" <<<"$compiled"; then
    checked+=("$file")
  else
    left_out+=("${file#"$src"/}")
  fi
done
if [ "${#left_out[@]}" -gt 0 ]; then
  echo "not compiled by this build, so not checked here: ${left_out[*]}"
fi
if [ "${#checked[@]}" -eq 0 ]; then
  echo "this build compiles none of the sources under $src" >&2
  exit 1
fi
sources=("${checked[@]}")

# Findings in headers count where the header is one of the tree's own.
escaped_src="$(printf '%s' "$src" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
header_filter="^$escaped_src/($(IFS='|'; echo "${folders[*]}"))/"

# What every file's result depends on besides the file itself.
common="$({
  "$tidy" --version
  cat "$src/.clang-tidy" "$build/compile_commands.json"
  printf '%s\n' "${headers[@]}"
  cat "${headers[@]}"
} | sha256sum | cut -d' ' -f1)"
work="$build/tests/style"
mkdir -p "$work"
passed="$work/naming_passed"
touch "$passed"

keys=()
todo=()
for file in "${sources[@]}"; do
  key="$( { echo "$common $file"; cat "$file"; } | sha256sum | cut -d' ' -f1)"
  keys+=("$key")
  grep -qx "$key" "$passed" || todo+=("$file")
done
echo "${#sources[@]} source files, ${#todo[@]} of them to check"

# Two files at a time, each with a log of its own; clang-tidy's status is not
# 0 for a finding (every warning is an error here) or a file it cannot parse.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
if [ "${#todo[@]}" -gt 0 ]; then
  printf '%s\0' "${todo[@]}" |
    xargs -0 -n 1 -P 2 bash -c '
      log="$0/$(printf "%s" "$5" | sha256sum | cut -d" " -f1)"
      if "$1" --quiet -p "$2" --config-file="$3" --header-filter="$4" --warnings-as-errors="*" \
           "$5" >"$log.out" 2>&1; then
        touch "$log.ok"
      fi
    ' "$logs" "$tidy" "$build" "$src/.clang-tidy" "$header_filter" ||
    true
fi

failed=0
kept=()
for i in "${!sources[@]}"; do
  file="${sources[$i]}"
  log="$logs/$(printf '%s' "$file" | sha256sum | cut -d' ' -f1)"
  if [ -f "$log.ok" ] || grep -qx "${keys[$i]}" "$passed"; then
    kept+=("${keys[$i]}")
  else
    failed=1
    echo "--- $file"
    if grep -E '(warning|error): ' "$log.out" 2>/dev/null; then :; else cat "$log.out" 2>/dev/null || echo "not checked"; fi
  fi
done
# The digests stay valid for as long as their contents exist, so earlier ones
# are kept too (the latest few thousand): undoing a change needs no new run.
{ printf '%s\n' "${kept[@]}"; cat "$passed"; } | awk 'NF && !seen[$0]++' | head -n 5000 >"$passed.new"
mv "$passed.new" "$passed"

if [ "$failed" -ne 0 ]; then
  echo "names that break the rule in docs/naming.md, or files clang-tidy could not read" >&2
  exit 1
fi
echo "every name follows the rule"
