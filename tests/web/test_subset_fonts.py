# SPDX-License-Identifier: GPL-3.0-or-later
"""The font subsets: they hold a drawable glyph for every asked character and
no other character, are far smaller than the full face, and do not depend on
when they were made."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

TOOL = Path(__file__).resolve().parents[2] / "web" / "tools" / "subset_fonts.py"
FACES = {
    "LiberationSans-Regular": Path("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
    "LiberationSans-Bold": Path("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
}
GERMAN = "Spannung U in V, Stromstärke I in mA, Größe Übersicht Äquivalent Öffnen 0123456789.-"


def run(*args, env=None):
    return subprocess.run([sys.executable, str(TOOL), *map(str, args)],
                          capture_output=True, text=True, env=env, check=False)


class SubsetFonts(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_subsets_hold_exactly_the_asked_characters(self):
        text_file = self.dir / "texts.txt"
        # Line breaks and a tab in a text file are no characters to draw.
        text_file.write_text("Leistung P\tin mW\nWiderstand R\n", encoding="utf-8")
        cases = [
            # (name, arguments, the characters the subsets must hold)
            ("German captions", ["--text", GERMAN], set(GERMAN)),
            ("digits and separators only", ["--text", "0123456789,.-"], set("0123456789,.-")),
            ("text file and text", ["--text-file", text_file, "--text", "ä"],
             set("Leistung P in mW Widerstand R ä")),
        ]
        for name, arguments, wanted in cases:
            with self.subTest(name):
                out = self.dir / name.replace(" ", "_")
                result = run("--out-dir", out, *arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                for face, source in FACES.items():
                    path = out / f"{face}.woff2"
                    font = TTFont(path)
                    self.assertEqual(font.flavor, "woff2")
                    cmap = font.getBestCmap()
                    self.assertEqual({chr(c) for c in cmap}, wanted, face)
                    glyf = font["glyf"]
                    for char in wanted - {" "}:
                        # A visible glyph: outline points, also through the
                        # components of a composite (the umlauts).
                        coordinates, _, _ = glyf[cmap[ord(char)]].getCoordinates(glyf)
                        self.assertGreater(len(coordinates), 0, f"{face}: {char!r} has no outline")
                    # The face keeps its family name.
                    self.assertEqual(font["name"].getDebugName(1), "Liberation Sans")
                    full = source.stat().st_size
                    self.assertLess(path.stat().st_size, full / 10, f"{face}: not far smaller than the face")

    def test_same_bytes_whenever_made(self):
        # fontTools stamps a written font with the time of writing, or with
        # SOURCE_DATE_EPOCH when it is set: two runs at different "times"
        # must still give the same bytes, with the source face's own stamp.
        runs = []
        for epoch in ("1000000000", "2000000000"):
            out = self.dir / epoch
            env = dict(os.environ, SOURCE_DATE_EPOCH=epoch)
            result = run("--out-dir", out, "--text", GERMAN, "--css", out / "fonts.css", env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            runs.append({p.name: p.read_bytes() for p in sorted(out.iterdir())})
        self.assertEqual(sorted(runs[0]), ["LiberationSans-Bold.woff2", "LiberationSans-Regular.woff2", "fonts.css"])
        self.assertEqual(runs[0], runs[1])
        for face, source in FACES.items():
            made = TTFont(self.dir / "1000000000" / f"{face}.woff2")
            self.assertEqual(made["head"].modified, TTFont(source)["head"].modified)

    def test_hinting_kept_or_left_out(self):
        sizes = {}
        for hinting, arguments in ((True, []), (False, ["--no-hinting"])):
            out = self.dir / str(hinting)
            result = run("--out-dir", out, "--text", GERMAN, *arguments)
            self.assertEqual(result.returncode, 0, result.stderr)
            path = out / "LiberationSans-Regular.woff2"
            font = TTFont(path)
            self.assertEqual({"fpgm", "prep", "cvt "} <= set(font.keys()), hinting)
            instructions = [font["glyf"][name].program.getBytecode() for name in font.getGlyphOrder()
                            if hasattr(font["glyf"][name], "program")]
            self.assertEqual(any(instructions), hinting)
            sizes[hinting] = path.stat().st_size
        self.assertLess(sizes[False], sizes[True])

    def test_css_rules_name_the_written_files(self):
        out = self.dir / "fonts"
        css_path = self.dir / "style" / "fonts.css"
        result = run("--out-dir", out, "--text", "Ab", "--css", css_path)
        self.assertEqual(result.returncode, 0, result.stderr)
        css = css_path.read_text(encoding="utf-8")
        rules = re.findall(r'font-weight: (\d+);.*?src: url\("([^"]+)"\)', css, re.DOTALL)
        self.assertEqual([weight for weight, _ in rules], ["400", "700"])
        for weight, url in rules:
            face = TTFont(css_path.parent / url)
            bold = bool(face["OS/2"].fsSelection & 0x20)
            self.assertEqual(bold, weight == "700", url)

    def test_refuses_what_it_cannot_make(self):
        empty = self.dir / "empty.txt"
        empty.write_text("\n\n", encoding="utf-8")
        cases = [
            # (name, arguments, words of the message)
            ("a character the face lacks", ["--text", "U in V \u6f22"], "no glyph"),
            ("no characters at all", ["--text-file", empty], "no characters"),
            ("a missing text file", ["--text-file", self.dir / "nothing.txt"], "cannot read"),
            ("a missing face", ["--text", "a", "--font", f"x={self.dir / 'none.ttf'}"], "missing"),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                out = self.dir / "refused"
                result = run("--out-dir", out, *arguments)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
