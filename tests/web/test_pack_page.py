# SPDX-License-Identifier: GPL-3.0-or-later
"""The one-file packer: the packed fixture page loads nothing but data: URLs
and carries the files' bytes unchanged; import specifiers are found where
they are and only there; what cannot be inlined is refused."""

import base64
import json
import re
import subprocess
import sys
import tempfile
import unittest
from html.parser import HTMLParser
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent / "web" / "tools"))
sys.path.insert(0, str(HERE))

import fixture  # noqa: E402
import pack_page  # noqa: E402


class References(HTMLParser):
    """Every attribute value that is a URL, every url() in CSS, and the texts
    of the script elements by their type."""

    URL_ATTRIBUTES = {"src", "href", "srcset", "poster", "data", "action", "formaction",
                      "background", "xlink:href", "manifest", "ping"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.urls = []
        self.scripts = []  # (type, text)
        self.current = None

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if name in self.URL_ATTRIBUTES:
                self.urls.append(value)
            if name == "style":
                self.urls += css_urls(value)
        self.current = (tag, dict(attrs).get("type") or "")
        if tag == "script":
            self.scripts.append([self.current[1], ""])

    def handle_endtag(self, tag):
        self.current = None

    def handle_data(self, data):
        if self.current and self.current[0] == "style":
            self.urls += css_urls(data)
        elif self.current and self.current[0] == "script":
            self.scripts[-1][1] += data


def css_urls(css):
    return [m.group(2) for m in re.finditer(r"""url\(\s*(['"]?)(.*?)\1\s*\)""", css)]


def decode(url):
    header, _, payload = url.partition(",")
    assert header.endswith(";base64"), header
    return header[len("data:"):-len(";base64")], base64.b64decode(payload)


def pack(page, output):
    return subprocess.run([sys.executable, str(HERE.parent.parent / "web" / "tools" / "pack_page.py"),
                           str(page), str(output)], capture_output=True, text=True, check=False)


class PackedFixture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = Path(cls.tmp.name)
        cls.page = fixture.lay_out(cls.dir / "page")
        cls.packed = cls.dir / "packed.html"
        result = pack(cls.page, cls.packed)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        cls.text = cls.packed.read_text(encoding="utf-8")
        cls.refs = References()
        cls.refs.feed(cls.text)
        cls.refs.close()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def scripts(self, kind):
        return [text for script_type, text in self.refs.scripts if script_type == kind]

    def import_map(self):
        (text,) = self.scripts("importmap")
        return json.loads(text)["imports"]

    def test_loads_nothing_but_data_urls(self):
        urls = self.refs.urls + list(self.import_map().values())
        for module in self.import_map().values():
            _, code = decode(module)
            self.assertNotRegex(code.decode(), r"""(from|import)\s*\(?\s*['"]\.{1,2}/""",
                                "a relative import is left")
        self.assertGreater(len(urls), 3)
        self.assertEqual([u for u in urls if not u.startswith("data:")], [])

    def test_carries_the_files_unchanged(self):
        source = self.page.parent
        (manifest,) = self.scripts("application/json")
        icons = [u for u in self.refs.urls if u.startswith("data:image/png")]
        fonts = [u for u in self.refs.urls if u.startswith("data:font/")]
        cases = [
            # (what, its data: URL in the packed page, media type, file)
            ("wasm in the manifest", json.loads(manifest)["adder"], "application/wasm", "bin/add.wasm"),
            ("icon", icons[0], "image/png", "icon.png"),
            ("font in @font-face", fonts[0], "font/woff2", "fonts/probe.woff2"),
        ]
        self.assertEqual((len(icons), len(fonts)), (1, 1))
        for what, url, media_type, path in cases:
            with self.subTest(what):
                self.assertEqual(decode(url), (media_type, (source / path).read_bytes()))

    def test_each_module_once_under_one_name(self):
        imports = self.import_map()
        self.assertEqual(sorted(imports), ["@page/js/draw.js", "@page/js/main.js", "@page/js/shared.js"])
        importers = {name: decode(url)[1].decode() for name, url in imports.items()}
        # Both importers of shared.js name it the same way, so the browser
        # evaluates it once.
        for name in ("@page/js/draw.js", "@page/js/main.js"):
            self.assertIn('from "@page/js/shared.js"', importers[name])
        # Apart from the specifiers, the code is the file's own.
        original = (self.page.parent / "js" / "draw.js").read_text(encoding="utf-8")
        self.assertEqual(importers["@page/js/draw.js"],
                         original.replace("from './shared.js'", 'from "@page/js/shared.js"'))
        # The import map comes before the module script that uses it.
        self.assertLess(self.text.index('type="importmap"'), self.text.index('<script type="module">'))
        self.assertEqual(self.scripts("module"), ['import "@page/js/main.js";'])

    def test_same_output_twice(self):
        again = self.dir / "again.html"
        result = pack(self.page, again)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(again.read_bytes(), self.packed.read_bytes())


class ModuleSpecifiers(unittest.TestCase):
    def test_finds_specifiers_where_they_are(self):
        cases = [
            # (code, the specifiers found)
            ("import a from './a.js';", ["./a.js"]),
            ("import './side.js'", ["./side.js"]),
            ("import {\n  x,\n  y as z,\n} from \"../lib/x.js\";", ["../lib/x.js"]),
            ("import * as ns from './ns.js'; import d, { e } from './de.js'", ["./ns.js", "./de.js"]),
            ("export { a, b as c } from './re.js';\nexport * from './all.js';\nexport * as n from './n.js'",
             ["./re.js", "./all.js", "./n.js"]),
            ("const m = await import('./lazy.js');", ["./lazy.js"]),
            # Not imports: in comments, strings, templates and regexes, or an
            # export of a declaration, or a property named import.
            ("// import a from './no1.js'\n/* import './no2.js' */", []),
            ("const s = \"import x from './no3.js'\"; const t = `import './no4.js'`;", []),
            ("const r = /'/; import q from './after-regex.js';", ["./after-regex.js"]),
            ("const d = a / b; const e = c / 'x'.length; import q from './after-division.js';",
             ["./after-division.js"]),
            ("const t = `${x}` ; const u = `a${ { a: '}' }.a }b`; import v from './after-template.js'",
             ["./after-template.js"]),
            ("export const from = 1; export function f() {} export { from };", []),
            ("obj.import('./no5.js'); export default 'x';", []),
        ]
        for code, expected in cases:
            with self.subTest(code):
                found, _ = pack_page.module_specifiers(code)
                self.assertEqual([value for value, _, _ in found], expected)
                for value, start, end in found:
                    self.assertEqual(code[start + 1:end - 1], value)

    def test_notes_what_it_cannot_follow(self):
        cases = [
            ("const m = await import(name);", "computed"),
            ("const u = new URL('x.wasm', import.meta.url);", "import.meta.url"),
        ]
        for code, note in cases:
            with self.subTest(code):
                _, notes = pack_page.module_specifiers(code)
                self.assertEqual(len(notes), 1)
                self.assertIn(note, notes[0])


class Refusals(unittest.TestCase):
    def test_refuses_what_it_cannot_inline(self):
        cases = [
            # (name, page, files beside it, words of the message)
            ("a script from the web",
             '<script type="module" src="https://example.org/x.js"></script>', {}, "not a relative URL"),
            ("a bare module name",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from 'lib';"}, "'lib'"),
            ("a missing module",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from './gone.js';"}, "gone.js"),
            ("a module outside the page's folder",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from '../../x.js';"}, "outside"),
            ("a CSS @import",
             '<link rel="stylesheet" href="s.css">', {"s.css": "@import url(more.css);"}, "@import"),
            ("a font from the web",
             '<style>@font-face { src: url(https://example.org/f.woff2) }</style>', {}, "not a relative URL"),
            ("a picture of unknown type", '<img src="p.xyz" alt="p">', {"p.xyz": "x"}, "media type"),
            ("an iframe", '<iframe src="other.html" title="o"></iframe>', {"other.html": ""}, "cannot inline"),
            ("a srcset", '<img src="p.png" srcset="p.png 2x" alt="p">', {"p.png": "x"}, "srcset"),
            ("a manifest that is not JSON",
             '<script type="application/json" data-assets>{"a": }</script>', {}, "not JSON"),
        ]
        for name, body, files, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                folder = Path(tmp) / "site" / "page"
                folder.mkdir(parents=True)
                for file_name, content in files.items():
                    (folder / file_name).write_text(content, encoding="utf-8")
                page = folder / "index.html"
                page.write_text(f"<!DOCTYPE html><html><head></head><body>{body}</body></html>", encoding="utf-8")
                result = pack(page, Path(tmp) / "out.html")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse((Path(tmp) / "out.html").exists())


if __name__ == "__main__":
    unittest.main()
