#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every class, struct, enum and union that the core (core/, sim/) declares
# lives in a namespace (docs/naming.md): the core is shared by both front
# ends, and a name of its own in the global namespace could meet one of a
# front end's. clang-tidy's naming check has no rule for this, so this check
# reads the headers and sources: comments and literals left out, it follows
# the braces and names each type declared outside every namespace.
#
#   core_namespaces.sh SOURCE_DIR
set -euo pipefail
src="$(cd "$1" && pwd)"

found="$(find "$src/core" "$src/sim" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 python3 -c '
import re, sys
blank = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|'"'"'(?:\\.|[^'"'"'\\\n])*'"'"'", re.S)
token = re.compile(r"\bnamespace\b(?:\s+[A-Za-z_][\w:]*)?\s*\{|\b(?:enum\s+class|enum\s+struct|class|struct|union|enum)\s+([A-Za-z_]\w*)|[{};]|^\s*#[^\n]*", re.M)
for path in sys.argv[1:]:
    text = blank.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), open(path, encoding="utf-8").read())
    # The blocks open at each point: True for a namespace.
    blocks = []
    for match in token.finditer(text):
        word = match.group(0)
        if word.lstrip().startswith("#"):
            continue
        if word.startswith("namespace"):
            blocks.append(True)
        elif word == "{":
            blocks.append(False)
        elif word == "}":
            if blocks:
                blocks.pop()
        elif match.group(1) and not any(blocks):
            # Only a type declared at the top of the file: one inside a
            # function or a class is not in the global namespace.
            # A template parameter ("template <class T>") declares no type.
            before = text[:match.start()].rstrip()
            if not blocks and not before.endswith(("<", ",")):
                line = text.count("\n", 0, match.start()) + 1
                print(f"{path}:{line}: {match.group(1)}")
' )"
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "types of the core outside a namespace; put them into the core's namespace (docs/naming.md)" >&2
  exit 1
fi
echo "every type of the core is in a namespace"
