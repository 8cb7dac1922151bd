# SPDX-License-Identifier: GPL-3.0-or-later
"""The WebAssembly engine's interface, read from its one list: the C
functions declared in web/bindings/web_core.h. From that list come the
linker's export list (web/CMakeLists.txt calls `exports` and `runtime`) and
the type declarations the page's checker reads
(web/page/engine/kennlinien_engine.d.mts, written by `types --write` and
compared by tests/web/test_engine_interface.py).

    engine_interface.py exports HEADER        -> _kl_start,...,_malloc
    engine_interface.py runtime               -> UTF8ToString,...
    engine_interface.py types HEADER [--write FILE]
"""

import re
import sys
from pathlib import Path

# What the page takes from emscripten's runtime besides the C functions: the
# allocator for the strings it passes in, the string helpers and the views
# of the memory.
RUNTIME_FUNCTIONS = {
    "_malloc": ("number", [("size", "number")]),
}
RUNTIME_METHODS = {
    "UTF8ToString": ("string", [("pointer", "number"), ("maxBytes?", "number")]),
    "stringToUTF8": ("void", [("text", "string"), ("pointer", "number"), ("maxBytes", "number")]),
    "lengthBytesUTF8": ("number", [("text", "string")]),
}
MEMORY_VIEWS = {"HEAPU8": "Uint8Array", "HEAP32": "Int32Array"}

DECLARATION = re.compile(
    r"^(?P<result>[A-Za-z_][\w:]*(?:\s+[A-Za-z_][\w:]*)*\s*\**)\s*(?P<name>kl_\w+)\((?P<params>[^)]*)\);",
    re.MULTILINE)
PARAMETER = re.compile(r"^(?P<type>.*?[\s*])(?P<name>[A-Za-z_]\w*)$")


class InterfaceError(Exception):
    pass


def functions(header_text):
    """The header's kl_* declarations as (name, result, [(parameter, type)]),
    in the header's order; a C type that is not a number or a pointer is an
    error, since the page could not pass it."""
    text = re.sub(r"//[^\n]*", "", header_text)
    found = []
    for match in DECLARATION.finditer(text):
        params = []
        listed = match["params"].strip()
        if listed and listed != "void":
            for part in listed.split(","):
                parameter = PARAMETER.match(part.strip())
                if not parameter:
                    raise InterfaceError(f"{match['name']}: cannot read the parameter '{part.strip()}'")
                params.append((parameter["name"], script_type(parameter["type"], match["name"])))
        result = match["result"].strip()
        found.append((match["name"], "void" if result == "void" else script_type(result, match["name"]), params))
    if not found:
        raise InterfaceError("the header declares no kl_* function")
    return found


def script_type(c_type, function):
    """A C parameter or result type as the page sees it: every number and
    every pointer (an address in the engine's memory) is a number."""
    c_type = " ".join(c_type.split())
    if c_type.endswith("*") or c_type in {"int", "double", "unsigned", "unsigned int", "float"}:
        return "number"
    raise InterfaceError(f"{function}: the page cannot pass the C type '{c_type}'")


def export_list(header_text):
    return ",".join([f"_{name}" for name, _, _ in functions(header_text)] + list(RUNTIME_FUNCTIONS))


def member(name, result, params):
    listed = ", ".join(f"{parameter}: {kind}" for parameter, kind in params)
    return f"  {name}({listed}): {result};"


def type_declarations(header_text):
    lines = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        "// The types of the WebAssembly engine's module (build-web/engine/",
        "// kennlinien_engine.mjs, made by scripts/web.sh), as the page uses it: the",
        "// C functions of web/bindings/web_core.h with a leading underscore, pointers",
        "// as numbers, and the helpers for strings and memory. Written by",
        "// web/tools/engine_interface.py from web_core.h; do not edit by hand:",
        "//   python3 web/tools/engine_interface.py types web/bindings/web_core.h \\",
        "//     --write web/page/engine/kennlinien_engine.d.mts",
        "",
        "export interface Engine {",
    ]
    lines += [member(f"_{name}", result, params) for name, result, params in functions(header_text)]
    lines += [member(name, result, params) for name, (result, params) in RUNTIME_FUNCTIONS.items()]
    lines += [member(name, result, params) for name, (result, params) in RUNTIME_METHODS.items()]
    lines += [f"  {name}: {kind};" for name, kind in MEMORY_VIEWS.items()]
    lines += [
        "}",
        "",
        "export interface EngineOptions {",
        "  wasmBinary?: Uint8Array;",
        "  instantiateWasm?: (imports: WebAssembly.Imports,",
        "    receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;",
        "  locateFile?: (path: string) => string;",
        "  print?: (text: string) => void;",
        "  printErr?: (text: string) => void;",
        "}",
        "",
        "export default function createEngine(options: EngineOptions): Promise<Engine>;",
    ]
    return "\n".join(lines) + "\n"


def main(argv):
    try:
        if len(argv) == 2 and argv[0] == "exports":
            print(export_list(Path(argv[1]).read_text(encoding="utf-8")))
        elif len(argv) == 1 and argv[0] == "runtime":
            print(",".join(RUNTIME_METHODS))
        elif len(argv) in (2, 4) and argv[0] == "types":
            text = type_declarations(Path(argv[1]).read_text(encoding="utf-8"))
            if len(argv) == 4 and argv[2] == "--write":
                Path(argv[3]).write_text(text, encoding="utf-8")
            elif len(argv) == 2:
                sys.stdout.write(text)
            else:
                raise InterfaceError("usage: types HEADER [--write FILE]")
        else:
            raise InterfaceError("usage: exports HEADER | runtime | types HEADER [--write FILE]")
    except (InterfaceError, OSError) as error:
        print(f"engine_interface.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
