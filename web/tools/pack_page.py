#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs an HTML page and everything it loads into one self-contained HTML file.

The packed file opens by double-click from file:// without any network, where
a browser refuses to load any other file (a page from file:// has an opaque
origin, and module scripts are loaded with CORS). So everything becomes a
data: URL or inline text:

- The page's one module script (<script type="module">, with src or inline)
  and every module it imports become one ES module, bundled by esbuild, in
  the page as the module script's text. Every module must be a file in the
  page's folder, except Node.js's own, which stay out of the bundle.
- Stylesheets (<link rel="stylesheet">) become <style> elements; url() in
  CSS (fonts in @font-face, pictures) and in style attributes become data:
  URLs, resolved against the stylesheet's own location.
- The icon (<link rel="icon">), <img src> and classic <script src> are
  inlined.
- An asset manifest, <script type="application/json" data-assets>, maps
  names to files, e.g. {"engine": "engine.wasm"}; each relative path becomes
  a data: URL, which the page decodes to bytes (a WebAssembly module is then
  instantiated from the bytes; no fetch of a file is needed).

- A Content-Security-Policy in a <meta http-equiv> at the top of the head
  holds the page to that by the browser itself: nothing may be fetched,
  scripts only those of the file (each by its SHA-256), WebAssembly compiled
  from the bytes, fonts and pictures from data: URLs, styles inline, workers
  only from blob: URLs (texts that the file's own scripts make).

Anything the packer cannot inline (an absolute http URL, a bare module name,
CSS @import, a <base> element, a srcset) is an error, and the written file is
checked afterwards to load nothing but data: URLs.

    pack_page.py INPUT.html OUTPUT.html
"""

import argparse
import base64
import hashlib
import html
import json
import re
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from pathlib import Path

MIME_TYPES = {
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".gif": "image/gif",
    ".webp": "image/webp",
    ".ico": "image/x-icon",
    ".woff2": "font/woff2",
    ".woff": "font/woff",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".txt": "text/plain",
    ".bin": "application/octet-stream",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".css": "text/css",
}


class PackError(Exception):
    """The page refers to something the packer cannot or will not inline."""


def warn(message):
    print(f"pack_page: warning: {message}", file=sys.stderr)


def data_url(path):
    mime = MIME_TYPES.get(path.suffix.lower())
    if mime is None:
        raise PackError(f"{path}: no known media type for '{path.suffix}'")
    return f"data:{mime};base64,{base64.b64encode(read_bytes(path)).decode('ascii')}"


def read_bytes(path):
    try:
        return path.read_bytes()
    except OSError as error:
        raise PackError(f"cannot read {path}: {error.strerror}") from None


def read_text(path):
    try:
        return read_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        raise PackError(f"{path}: not UTF-8") from None


def is_inline_url(url):
    """A URL that loads nothing: a data: URL or a reference into the page."""
    url = url.strip()
    return url.startswith("#") or url.lower().startswith("data:")


def local_file(url, base_dir, root, where):
    """The file a relative URL names, which must lie inside the page's folder."""
    url = url.strip()
    if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", url) or url.startswith("//"):
        raise PackError(f"{where}: '{url}' is not a relative URL; the packed page must not load it")
    if url.startswith("/"):
        raise PackError(f"{where}: '{url}' is relative to a server root, which a file has not")
    path_part = re.split(r"[?#]", url, maxsplit=1)[0]
    target = (base_dir / path_part).resolve()
    if root not in target.parents and target != root:
        raise PackError(f"{where}: '{url}' lies outside the page's folder")
    return target


# --- JavaScript: one bundle by esbuild -------------------------------------------

ESBUILD = "esbuild"

# Code written for Node.js and the browser alike (emscripten's glue) requires
# Node's own modules in a branch the browser never takes: they stay out of
# the bundle, as the module names that no browser could load anyway.
NODE_MODULES = ("node:*", "fs", "path", "crypto", "url", "os", "child_process", "worker_threads")


def bundle(entry, root, where, code=None):
    """The page's modules as one ES module made by esbuild: the module file
    `entry`, or an inline module's `code` whose imports are relative to the
    page. Each module is in it once, in the order the browser would evaluate
    them. Every file it takes must lie inside the page's folder."""
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "bundle.js"
        meta = Path(tmp) / "meta.json"
        command = [ESBUILD, "--bundle", "--format=esm", "--platform=browser", "--charset=utf8",
                   "--log-level=warning", f"--outfile={out}", f"--metafile={meta}"]
        command += [f"--external:{name}" for name in NODE_MODULES]
        if code is None:
            command.append(str(entry.relative_to(root)))
        else:
            command.append(f"--sourcefile={where}")
        try:
            # In the page's folder: the metafile names the inputs relative to it,
            # and an inline module's imports resolve from there.
            result = subprocess.run(command, cwd=root, input=code, capture_output=True, text=True, check=False)
        except FileNotFoundError:
            raise PackError("esbuild is missing (Debian's package esbuild; scripts/setup.sh web installs it)") from None
        if result.returncode != 0:
            raise PackError(f"{where}: esbuild could not bundle the modules:\n{result.stderr.strip()}")
        if result.stderr.strip():
            warn(f"{where}: esbuild:\n{result.stderr.strip()}")
        for name in json.loads(meta.read_text(encoding="utf-8"))["inputs"]:
            path = (root / name).resolve()
            if root not in path.parents:
                raise PackError(f"{where}: the module '{name}' lies outside the page's folder")
        return out.read_text(encoding="utf-8")


# --- CSS ------------------------------------------------------------------------

_CSS_URL = re.compile(r"""url\(\s*(?:'([^']*)'|"([^"]*)"|([^)'"\s]*))\s*\)""", re.IGNORECASE)
_CSS_IMPORT = re.compile(r"@import\b", re.IGNORECASE)


def inline_css(css, base_dir, root, where):
    """The CSS with every url() replaced by a data: URL of the file it names."""
    if _CSS_IMPORT.search(css):
        raise PackError(f"{where}: @import is not inlined; link each stylesheet from the page")

    def replace(match):
        url = next(group for group in match.groups() if group is not None)
        if is_inline_url(url):
            return match.group(0)
        return f'url("{data_url(local_file(url, base_dir, root, where))}")'

    return _CSS_URL.sub(replace, css)


# --- HTML -----------------------------------------------------------------------

class _Element:
    def __init__(self, tag, attrs, start, end):
        self.tag = tag
        self.attrs = attrs  # list of (name, value); value None for a bare attribute
        self.start = start  # offsets of the start tag in the source
        self.end = end
        self.content_end = None  # for script and style: where the end tag starts
        self.close_end = None  # and where it ends

    def attr(self, name):
        for key, value in self.attrs:
            if key == name:
                return "" if value is None else value
        return None


class _Scanner(HTMLParser):
    """Finds the elements of the page with their offsets in the source text."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.text = text
        self.line_starts = [0] + [m.end() for m in re.finditer("\n", text)]
        self.elements = []
        self.open_raw = None

    def source_offset(self):
        line, column = self.getpos()
        return self.line_starts[line - 1] + column

    def handle_starttag(self, tag, attrs):
        start = self.source_offset()
        element = _Element(tag, attrs, start, start + len(self.get_starttag_text()))
        self.elements.append(element)
        if tag in ("script", "style"):
            self.open_raw = element

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        self.open_raw = None

    def handle_endtag(self, tag):
        if self.open_raw is not None and tag == self.open_raw.tag:
            start = self.source_offset()
            self.open_raw.content_end = start
            self.open_raw.close_end = self.text.index(">", start) + 1
            self.open_raw = None


def start_tag(tag, attrs):
    parts = [tag]
    for name, value in attrs:
        parts.append(name if value is None else f'{name}="{html.escape(value, quote=True)}"')
    return "<" + " ".join(parts) + ">"


def style_element(attrs, css, where):
    if re.search(r"</style", css, re.IGNORECASE):
        raise PackError(f"{where}: the stylesheet contains '</style'")
    return start_tag("style", attrs) + css + "</style>"


def script_text(code):
    """Code safe to place between <script> and </script>."""
    code = re.sub(r"</(script)", r"<\\/\1", code, flags=re.IGNORECASE)
    return re.sub(r"<!--", r"<\\!--", code)


# Attributes by which an element loads something; what the packer does not
# rewrite must already be inline.
_LOADING_ATTRIBUTES = {"src", "href", "srcset", "poster", "data", "background", "action",
                       "formaction", "xlink:href", "manifest", "ping"}


def _loads(element, name):
    """Whether an attribute of an element makes the browser load a URL."""
    if name == "href":
        return element.tag in ("link", "base", "image", "use")
    return name in _LOADING_ATTRIBUTES


class Packer:
    def __init__(self, page):
        self.page = page.resolve()
        self.root = self.page.parent
        self.module_scripts = 0

    def pack(self):
        text = read_text(self.page)
        scanner = _Scanner(text)
        scanner.feed(text)
        scanner.close()
        out = []
        last = 0
        for element in scanner.elements:
            new = self.rewrite_element(element, text)
            if new is not None:
                end = element.close_end if new[1] else element.end
                out.append(text[last:element.start])
                out.append(new[0])
                last = end
        out.append(text[last:])
        return with_policy("".join(out), str(self.page.name))

    def rewrite_element(self, element, text):
        """The element's new text, and whether it replaces the whole element
        (through its end tag) or only the start tag; None leaves it as it is."""
        tag = element.tag
        attrs = list(element.attrs)
        where = f"{self.page.name}, <{tag}>"
        content = None
        if element.content_end is not None:
            content = text[element.end:element.content_end]
        kind = (element.attr("type") or "").strip().lower()
        rel = (element.attr("rel") or "").lower().split()

        if tag == "base":
            raise PackError(f"{where}: a <base> element is not supported")
        if tag == "script" and kind == "importmap":
            raise PackError(f"{where}: the page's own import map is not supported")
        if "srcset" in (name for name, _ in attrs):
            raise PackError(f"{where}: srcset is not inlined; use src")

        changed = False
        if element.attr("style") and "url(" in element.attr("style").lower():
            attrs = [(name, inline_css(value, self.root, self.root, where) if name == "style" else value)
                     for name, value in attrs]
            changed = True

        if tag == "script":
            src = element.attr("src")
            if kind == "module":
                # Two bundles would each hold their own copy of a module
                # both import, evaluated twice.
                self.module_scripts += 1
                if self.module_scripts > 1:
                    raise PackError(f"{where}: more than one module script; import the others from one")
                if src is not None:
                    code = bundle(local_file(src, self.root, self.root, where), self.root, where)
                else:
                    code = bundle(None, self.root, where, code=content)
                attrs = [(n, v) for n, v in attrs if n not in ("src", "async", "defer")]
                return start_tag("script", attrs) + script_text(code) + "</script>", True
            if kind == "application/json" and element.attr("data-assets") is not None:
                return start_tag("script", attrs) + self.inline_manifest(content, where) + "</script>", True
            if src is not None:
                if is_inline_url(src):
                    return (start_tag(tag, attrs), False) if changed else None
                code = read_text(local_file(src, self.root, self.root, where))
                attrs = [(n, v) for n, v in attrs if n not in ("src", "defer", "async")]
                return start_tag("script", attrs) + script_text(code) + "</script>", True
        elif tag == "style":
            return style_element(attrs, inline_css(content, self.root, self.root, where), where), True
        elif tag == "link":
            href = element.attr("href")
            if href is None or is_inline_url(href):
                return (start_tag(tag, attrs), False) if changed else None
            if "stylesheet" in rel:
                path = local_file(href, self.root, self.root, where)
                css = inline_css(read_text(path), path.parent, self.root, f"{path.relative_to(self.root)}")
                keep = [(n, v) for n, v in attrs if n in ("media", "title", "nonce")]
                return style_element(keep, css, where), False
            if rel and rel[-1] in ("modulepreload", "preload", "prefetch"):
                return "", False  # everything is in the page already
            if any(r.endswith("icon") for r in rel):
                url = data_url(local_file(href, self.root, self.root, where))
                return start_tag(tag, [(n, url if n == "href" else v) for n, v in attrs]), False
            raise PackError(f"{where}: cannot inline <link rel=\"{' '.join(rel)}\">")
        elif tag == "img":
            src = element.attr("src")
            if src is not None and not is_inline_url(src):
                url = data_url(local_file(src, self.root, self.root, where))
                return start_tag(tag, [(n, url if n == "src" else v) for n, v in attrs]), False

        for name, value in attrs:
            if value is not None and _loads(element, name) and not is_inline_url(value):
                raise PackError(f"{where}: cannot inline {name}=\"{value}\"")
        return (start_tag(tag, attrs), False) if changed else None

    def inline_manifest(self, content, where):
        try:
            manifest = json.loads(content)
        except json.JSONDecodeError as error:
            raise PackError(f"{where}: the asset manifest is not JSON: {error}") from None
        if not isinstance(manifest, dict) or not all(isinstance(v, str) for v in manifest.values()):
            raise PackError(f"{where}: the asset manifest must map names to paths")
        inlined = {name: value if is_inline_url(value) else data_url(local_file(value, self.root, self.root, where))
                   for name, value in manifest.items()}
        # Data URLs hold no "<", so the JSON is safe inside the script element.
        return json.dumps(inlined, indent=1, ensure_ascii=True).replace("<", "\\u003c")


# --- The page's content security policy ---------------------------------------

# Script types the browser runs; a data block (application/json) is not run.
_RUN_TYPES = {"", "module", "text/javascript", "application/javascript"}
_SCRIPT = re.compile(r"<script\b([^>]*)>(.*?)</script\s*>", re.S | re.I)
_TYPE = re.compile(r"""\btype\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))""", re.I)
# Where the policy goes: after the charset declaration, else after <head>, else
# after the doctype, else first.
_POLICY_PLACES = [re.compile(r"<meta\s+charset=[^>]*>", re.I), re.compile(r"<head\b[^>]*>", re.I),
                  re.compile(r"<!doctype[^>]*>", re.I)]


def script_hashes(page_text):
    """The CSP sources of the inline scripts the browser runs: the SHA-256 of
    each one's text as it stands in the file."""
    hashes = []
    for match in _SCRIPT.finditer(page_text):
        found = _TYPE.search(match.group(1))
        kind = next((g for g in found.groups() if g is not None), "") if found else ""
        if kind.strip().lower() in _RUN_TYPES:
            digest = hashlib.sha256(match.group(2).encode("utf-8")).digest()
            hashes.append("'sha256-" + base64.b64encode(digest).decode("ascii") + "'")
    return hashes


def content_security_policy(page_text):
    return "; ".join([
        "default-src 'none'",
        "script-src " + " ".join(script_hashes(page_text) + ["'wasm-unsafe-eval'"]),
        "style-src 'unsafe-inline'",
        "font-src data:",
        "img-src data: blob:",
        # The page's own worker, made from a text of its script.
        "worker-src blob:",
    ])


def with_policy(page_text, where):
    """The page with its policy before anything the policy governs."""
    if re.search(r"http-equiv\s*=\s*[\"']?content-security-policy", page_text, re.I):
        raise PackError(f"{where}: has a content security policy already; the packer writes the page's")
    at = next((m.end() for m in (place.search(page_text) for place in _POLICY_PLACES) if m), 0)
    meta = ('\n<meta http-equiv="Content-Security-Policy" content="'
            + html.escape(content_security_policy(page_text), quote=True) + '">')
    return page_text[:at] + meta + page_text[at:]


# --- Checking the result --------------------------------------------------------

class _References(HTMLParser):
    """Collects every URL by which a page loads something."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.urls = []
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        element = _Element(tag, attrs, 0, 0)
        for name, value in attrs:
            if value is None:
                continue
            if name == "style":
                self.urls += css_urls(value)
            elif _loads(element, name):
                self.urls.append(value)
        self.in_style = tag == "style"

    def handle_endtag(self, tag):
        self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.urls += css_urls(data)


def css_urls(css):
    return [next(g for g in m.groups() if g is not None) for m in _CSS_URL.finditer(css)]


def external_references(page_text):
    """The URLs in a page that would load something that is not inline: in
    loading attributes and in CSS."""
    parser = _References()
    parser.feed(page_text)
    parser.close()
    return [url for url in parser.urls if not is_inline_url(url)]


def main(argv=None):
    parser = argparse.ArgumentParser(description="Packs an HTML page into one self-contained file.")
    parser.add_argument("page", type=Path, help="the page to pack")
    parser.add_argument("output", type=Path, help="the packed file to write")
    args = parser.parse_args(argv)
    try:
        packed = Packer(args.page).pack()
        left = external_references(packed)
        if left:
            raise PackError("the packed page still refers to " + ", ".join(left))
    except PackError as error:
        print(f"pack_page: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(packed, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
