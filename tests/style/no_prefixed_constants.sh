#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Constants are named like every other variable (docs/naming.md): no "k"
# prefix (kWidth). clang-tidy's identifier naming cannot forbid a prefix (kWidth
# is valid lowerCamel), so this check looks for such names in the code of every
# C++ file of the tree, comments and string literals left out.
#
#   no_prefixed_constants.sh SOURCE_DIR
set -euo pipefail
src="$(cd "$1" && pwd)"

found="$(find "$src" -mindepth 1 \( -name 'build*' -o -name '.*' -o -name node_modules \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) -print0 |
  xargs -0 python3 -c '
import re, sys
code = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'"'"'(?:\\.|[^'"'"'\\\n])*'"'"'", re.S)
prefixed = re.compile(r"(?<!::)\bk[A-Z][A-Za-z0-9_]*\b")
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8").read()
    # Comments and literals become blanks of the same lines.
    bare = code.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for number, line in enumerate(bare.splitlines(), 1):
        for name in prefixed.findall(line):
            print(f"{path}:{number}: {name}")
' )"
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "names with a k prefix; name constants like variables (docs/naming.md)" >&2
  exit 1
fi
echo "no k-prefixed names"
