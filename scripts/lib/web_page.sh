#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the web edition's one-file page:
#   web_page.sh ENGINE_DIR OUT_HTML
# stages the page (web/page), the WOFF2 subsets of its typeface, the pictures
# (resources/pictures) and the engine's two files (ENGINE_DIR/
# kennlinien_engine.mjs and .wasm) in page-staging/ beside OUT_HTML, and packs them
# with web/tools/pack_page.py into OUT_HTML: the modules bundled by esbuild, stylesheet, fonts,
# pictures and the engine (through the page's asset manifest) all inline, so
# that the file opens by double-click with no network.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ $# -ne 2 ]; then
    echo "usage: $0 ENGINE_DIR OUT_HTML" >&2
    exit 2
fi
engine="$(cd "$1" && pwd)"
out="$2"
for file in kennlinien_engine.mjs kennlinien_engine.wasm; do
    if [ ! -f "$engine/$file" ]; then
        echo "web_page.sh: $engine/$file is missing (bash scripts/web.sh builds it)" >&2
        exit 1
    fi
done

mkdir -p "$(dirname "$out")"
stage="$(cd "$(dirname "$out")" && pwd)/page-staging"
rm -rf "$stage"
mkdir -p "$stage/engine" "$stage/pictures" "$stage/fonts"
# The page's own files; the engine's type declarations are for the type check only.
cp -R "$here/web/page/." "$stage/"
find "$stage" -name '*.d.mts' -delete
cp "$engine/kennlinien_engine.mjs" "$engine/kennlinien_engine.wasm" "$stage/engine/"
cp "$here/resources/pictures/icon32.png" "$stage/pictures/"

# Every character the page can show: the layout's captions, the page's own
# texts and the numbers of the displays (digits, either separator, "-", "E").
# Printable ASCII and the German letters cover them all.
texts="$(printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~')"
texts+="ÄÖÜäöüß"
/usr/bin/python3 "$here/web/tools/subset_fonts.py" --out-dir "$stage/fonts" --css "$stage/fonts/fonts.css" \
    --text "$texts" --text-file "$here/core/layout/window_layout.h" --text-file "$stage/index.html"

mkdir -p "$(dirname "$out")"
/usr/bin/python3 "$here/web/tools/pack_page.py" "$stage/index.html" "$out"
echo "web_page.sh: $out ($(stat -c %s "$out") bytes)"
