# SPDX-License-Identifier: GPL-3.0-or-later
"""The one-file packer: the packed fixture page loads nothing but data: URLs
and carries the files' bytes unchanged; its modules are one bundle in which
each module is once, in the order of evaluation; what cannot be inlined is
refused."""

import base64
import hashlib
import html
import json
import re
import subprocess
import sys
import tempfile
import unittest
from html.parser import HTMLParser
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import fixture  # noqa: E402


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

    def test_loads_nothing_but_data_urls(self):
        (code,) = self.scripts("module")
        self.assertNotRegex(code, r"""(from|import)\s*\(?\s*['"]\.{1,2}/""", "a relative import is left")
        self.assertEqual(self.scripts("importmap"), [])
        (manifest,) = self.scripts("application/json")
        urls = self.refs.urls + list(json.loads(manifest).values())
        self.assertGreater(len(urls), 2)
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

    def test_holds_itself_to_the_file_by_its_policy(self):
        (policy,) = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', self.text)
        self.assertLess(self.text.index("Content-Security-Policy"), self.text.index("<script"),
                        "the policy comes after what it governs")
        directives = {d.split()[0]: d.split()[1:] for d in html.unescape(policy).split("; ")}
        (code,) = self.scripts("module")
        digest = "'sha256-" + base64.b64encode(hashlib.sha256(code.encode("utf-8")).digest()).decode() + "'"
        self.assertEqual(directives, {
            "default-src": ["'none'"],
            # Only the file's own running script; the manifest is data, not run.
            "script-src": [digest, "'wasm-unsafe-eval'"],
            "style-src": ["'unsafe-inline'"],
            "font-src": ["data:"],
            "img-src": ["data:", "blob:"],
            "worker-src": ["blob:"],
        })

    def test_each_module_once_in_evaluation_order(self):
        (code,) = self.scripts("module")
        source = self.page.parent / "js"
        # A line of each module's own code, found once: shared.js, which both
        # others import, first, then draw.js, which main.js imports, then main.js.
        lines = [
            ("shared.js", "counter.sharedEvaluations = (counter.sharedEvaluations ?? 0) + 1;"),
            ("draw.js", "if (!context) throw new Error('no 2d context');"),
            ("main.js", "document.documentElement.dataset.ready = 'yes';"),
        ]
        places = []
        for name, line in lines:
            with self.subTest(name):
                self.assertIn(line, (source / name).read_text(encoding="utf-8"))
                # esbuild writes strings with double quotes and may rename
                # locals that clash, so compare the line's words.
                words = re.findall(r"[A-Za-z0-9]+", line)
                found = [m.start() for m in re.finditer(r"\W+".join(words), code)]
                self.assertEqual(len(found), 1, f"{name}: {found}")
                places += found
        self.assertEqual(places, sorted(places))
        self.assertNotIn("export ", code)

    def test_same_output_twice(self):
        again = self.dir / "again.html"
        result = pack(self.page, again)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(again.read_bytes(), self.packed.read_bytes())


def pack_files(folder, body, files):
    """Writes a page with `body` and `files` into folder and packs it."""
    folder.mkdir(parents=True)
    for file_name, content in files.items():
        (folder / file_name).parent.mkdir(parents=True, exist_ok=True)
        (folder / file_name).write_text(content, encoding="utf-8")
    page = folder / "index.html"
    page.write_text(f"<!DOCTYPE html><html><head></head><body>{body}</body></html>", encoding="utf-8")
    return subprocess.run([sys.executable, str(HERE.parent.parent / "web" / "tools" / "pack_page.py"),
                           str(page), str(folder.parent / "out.html")],
                          capture_output=True, text=True, check=False)


class Modules(unittest.TestCase):
    def test_bundles_what_the_page_runs(self):
        node_branch = ("export const where = typeof process == 'object' ? "
                       "require('fs').realpathSync('.') : 'browser';")
        cases = [
            # (name, page, files, a piece of the bundle)
            ("an inline module with imports from the page's folder",
             '<script type="module">import { a } from "./js/a.js"; console.log(a);</script>',
             {"js/a.js": "export const a = 'from a.js';"}, "from a.js"),
            ("Node.js's own module, required in a branch the browser does not take",
             '<script type="module" src="m.js"></script>', {"m.js": node_branch}, "'browser'"),
        ]
        for name, body, files, piece in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                result = pack_files(Path(tmp) / "page", body, files)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                text = (Path(tmp) / "out.html").read_text(encoding="utf-8")
                self.assertIn(piece.replace("'", '"'), text)
                self.assertEqual(text.count('<script type="module">'), 1)


class Refusals(unittest.TestCase):
    def test_refuses_what_it_cannot_inline(self):
        cases = [
            # (name, page, files beside it, words of the message)
            ("a script from the web",
             '<script type="module" src="https://example.org/x.js"></script>', {}, "not a relative URL"),
            ("a bare module name",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from 'lib';"}, '"lib"'),
            ("two module scripts, each of which would evaluate what both import",
             '<script type="module" src="m.js"></script><script type="module" src="n.js"></script>',
             {"m.js": "", "n.js": ""}, "more than one module script"),
            ("an inline module that imports from outside the page's folder",
             '<script type="module">import "../outside.js";</script>', {"../outside.js": ""}, "outside"),
            ("a missing module",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from './gone.js';"}, "gone.js"),
            ("a module outside the page's folder",
             '<script type="module" src="m.js"></script>', {"m.js": "import x from '../../x.js';", "../../x.js": "export default 1;"}, "outside"),
            ("a CSS @import",
             '<link rel="stylesheet" href="s.css">', {"s.css": "@import url(more.css);"}, "@import"),
            ("a font from the web",
             '<style>@font-face { src: url(https://example.org/f.woff2) }</style>', {}, "not a relative URL"),
            ("a picture of unknown type", '<img src="p.xyz" alt="p">', {"p.xyz": "x"}, "media type"),
            ("an iframe", '<iframe src="other.html" title="o"></iframe>', {"other.html": ""}, "cannot inline"),
            ("a srcset", '<img src="p.png" srcset="p.png 2x" alt="p">', {"p.png": "x"}, "srcset"),
            ("a policy of the page's own, which would stand beside the one the packer writes",
             '<meta http-equiv="Content-Security-Policy" content="default-src *">', {}, "policy already"),
            ("a manifest that is not JSON",
             '<script type="application/json" data-assets>{"a": }</script>', {}, "not JSON"),
        ]
        for name, body, files, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                result = pack_files(Path(tmp) / "site" / "page", body, files)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse((Path(tmp) / "site" / "out.html").exists())


if __name__ == "__main__":
    unittest.main()
