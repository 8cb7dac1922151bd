#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes WOFF2 subsets of the window's typeface for the web edition.

The window draws its texts in Liberation Sans, regular and bold (Debian's
fonts-liberation2). The web page embeds the face too, so that it looks the same
on every machine; a subset holding only the characters of the page's texts
keeps the page small. One file per weight serves every pixel size.

The characters come from text given on the command line (--text) and from
UTF-8 text files (--text-file), e.g. all texts of the page; line breaks and
other control characters are not characters to draw and are left out. The
subsets hold exactly those characters (and the font's empty .notdef glyph).
Hinting is kept unless --no-hinting is given: it matters at the window's
small pixel sizes where the browser's rasteriser uses it (about 8 KB of each
subset of the German alphabet).

The output does not depend on when it was made: the font's "modified" time
is kept as it was in the source font, so that two runs give the same bytes.

    subset_fonts.py --out-dir DIR [--text TEXT]... [--text-file FILE]...
                    [--font NAME=PATH]... [--css FILE] [--no-hinting]
"""

import argparse
import os
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

LIBERATION_DIR = Path("/usr/share/fonts/truetype/liberation2")
# Output name -> (source file, CSS font-weight).
DEFAULT_FONTS = {
    "LiberationSans-Regular": (LIBERATION_DIR / "LiberationSans-Regular.ttf", 400),
    "LiberationSans-Bold": (LIBERATION_DIR / "LiberationSans-Bold.ttf", 700),
}
FAMILY = "Liberation Sans"


def characters(texts):
    """The set of drawable characters of the texts, as sorted code points."""
    return sorted({ord(c) for text in texts for c in text if c.isprintable() or c == "\u00a0"})


def make_subset(source, codepoints, target, hinting=True):
    """Writes the WOFF2 subset of the font file `source` holding `codepoints`."""
    options = subset.Options()
    options.hinting = hinting  # without, fontTools drops the hinting tables too
    options.flavor = "woff2"
    options.layout_features = ["*"]  # kerning and ligatures among the kept glyphs
    options.name_IDs = ["*"]  # the family name and the licence stay in the file
    options.name_languages = ["*"]
    options.notdef_outline = False
    options.recalc_timestamp = False
    options.drop_tables += ["FFTM"]  # FontForge's own time stamps
    # fontTools otherwise stamps the head table with the current time when it
    # writes the font (or with SOURCE_DATE_EPOCH): keep the source font's.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    font.flavor = "woff2"
    target.parent.mkdir(parents=True, exist_ok=True)
    font.save(target, reorderTables=True)
    font.close()


def font_face_css(entries):
    """@font-face rules for the written files, relative to the CSS file."""
    rules = []
    for file_name, weight in entries:
        rules.append(
            "@font-face {\n"
            f'  font-family: "{FAMILY}";\n'
            f"  font-weight: {weight};\n"
            "  font-style: normal;\n"
            f'  src: url("{file_name}") format("woff2");\n'
            "}\n")
    return "".join(rules)


def parse_font(argument):
    name, sep, path = argument.partition("=")
    if not sep or not name or not path:
        raise argparse.ArgumentTypeError(f"'{argument}' is not NAME=PATH")
    return name, Path(path)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Makes WOFF2 subsets of the window's typeface.")
    parser.add_argument("--out-dir", type=Path, required=True, help="folder for the .woff2 files")
    parser.add_argument("--text", action="append", default=[], help="characters to keep")
    parser.add_argument("--text-file", action="append", default=[], type=Path,
                        help="a UTF-8 file whose characters to keep")
    parser.add_argument("--font", action="append", default=[], type=parse_font,
                        help="NAME=PATH: subset this font to NAME.woff2 instead of Liberation Sans")
    parser.add_argument("--css", type=Path, help="also write @font-face rules to this file")
    parser.add_argument("--no-hinting", action="store_true", help="leave out the hinting instructions")
    args = parser.parse_args(argv)

    texts = list(args.text)
    for path in args.text_file:
        try:
            texts.append(path.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError) as error:
            print(f"subset_fonts: cannot read {path}: {error}", file=sys.stderr)
            return 1
    codepoints = characters(texts)
    if not codepoints:
        print("subset_fonts: no characters given (--text or --text-file)", file=sys.stderr)
        return 1

    if args.font:
        fonts = {name: (path, 400) for name, path in args.font}
    else:
        fonts = DEFAULT_FONTS
    written = []
    for name, (source, weight) in fonts.items():
        if not source.is_file():
            print(f"subset_fonts: {source} is missing (Debian package fonts-liberation2)", file=sys.stderr)
            return 1
        target = args.out_dir / f"{name}.woff2"
        make_subset(source, codepoints, target, hinting=not args.no_hinting)
        missing = [c for c in codepoints if c not in TTFont(target).getBestCmap()]
        if missing:
            # The face has no glyph for these: the browser would fall back to
            # another face for them, which the page must not rely on.
            text = "".join(chr(c) for c in missing)
            print(f"subset_fonts: {source.name} has no glyph for {text!r}", file=sys.stderr)
            return 1
        written.append((target.name, weight))
    if args.css:
        args.css.parent.mkdir(parents=True, exist_ok=True)
        css_dir = args.css.parent.resolve()
        relative = [(Path(os.path.relpath(args.out_dir.resolve() / n, css_dir)).as_posix(), w) for n, w in written]
        args.css.write_text(font_face_css(relative), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
