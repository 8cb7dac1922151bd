#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lays out the fixture page in a folder: the files of fixtures/page and the
font its stylesheet loads, a subset of Liberation Sans made by the font tool.
Optionally packs it too.

    fixture.py DEST_DIR [PACKED_HTML]
"""

import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOOLS = HERE.parent.parent / "web" / "tools"
PAGE = HERE / "fixtures" / "page"
# Every character the fixture page shows, so that the font covers them.
PAGE_TEXT = "Packprobe lädt … Summe 0123456789, Anteil ,.-"


def run_tool(name, *args):
    return subprocess.run([sys.executable, str(TOOLS / name), *map(str, args)],
                          capture_output=True, text=True, check=False)


def lay_out(dest):
    """Copies the fixture page to dest and makes its font; returns the page."""
    dest = Path(dest)
    shutil.copytree(PAGE, dest, dirs_exist_ok=True)
    fonts = dest / "fonts"
    made = run_tool("subset_fonts.py", "--out-dir", fonts, "--text", PAGE_TEXT,
                    "--font", f"probe={Path('/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf')}")
    if made.returncode != 0:
        raise RuntimeError(f"subset_fonts.py failed: {made.stderr}")
    return dest / "index.html"


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    page = lay_out(sys.argv[1])
    if len(sys.argv) == 3:
        packed = run_tool("pack_page.py", page, sys.argv[2])
        sys.stderr.write(packed.stderr)
        return packed.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
