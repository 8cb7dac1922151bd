# SPDX-License-Identifier: GPL-3.0-or-later
"""The engine's interface is listed once, in web/bindings/web_core.h: the
page's type declarations are what the tool makes of it, every function the
bindings define for the page is in it, and no declaration is missed."""

import re
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "web" / "tools"))

import engine_interface  # noqa: E402

HEADER = ROOT / "web" / "bindings" / "web_core.h"
TYPES = ROOT / "web" / "page" / "engine" / "kennlinien_engine.d.mts"


def without_comments(text):
    return re.sub(r"//[^\n]*", "", text)


class EngineInterface(unittest.TestCase):
    def test_type_declarations_are_made_from_the_header(self):
        made = engine_interface.type_declarations(HEADER.read_text(encoding="utf-8"))
        self.assertEqual(TYPES.read_text(encoding="utf-8"), made,
                         "kennlinien_engine.d.mts differs from web_core.h; write it anew with "
                         "python3 web/tools/engine_interface.py types web/bindings/web_core.h "
                         "--write web/page/engine/kennlinien_engine.d.mts")

    def test_every_declaration_of_the_header_is_read(self):
        header = HEADER.read_text(encoding="utf-8")
        mentioned = re.findall(r"\b(kl_\w+)\s*\(", without_comments(header))
        read = [name for name, _, _ in engine_interface.functions(header)]
        self.assertEqual(mentioned, read)
        self.assertEqual(len(read), len(set(read)))

    def test_every_function_the_bindings_define_is_exported(self):
        defined = set()
        for source in (ROOT / "web" / "bindings").glob("*.cpp"):
            defined |= set(re.findall(r"^[^\s/].*?\b(kl_\w+)\s*\([^;]*$",
                                      without_comments(source.read_text(encoding="utf-8")), re.MULTILINE))
        exported = {name for name, _, _ in engine_interface.functions(HEADER.read_text(encoding="utf-8"))}
        self.assertTrue(defined, "no kl_* definition found in web/bindings")
        self.assertEqual(defined, exported)

    def test_export_list_has_every_function_and_the_allocator(self):
        exports = engine_interface.export_list(HEADER.read_text(encoding="utf-8")).split(",")
        self.assertIn("_kl_start", exports)
        self.assertIn("_kl_layout", exports)
        self.assertIn("_malloc", exports)
        self.assertNotIn("_free", exports)

    def test_declarations_as_the_page_sees_them(self):
        cases = [
            # (declaration, name, result, parameters)
            ("const char* kl_a(const char* separator);", "kl_a", "number", [("separator", "number")]),
            ("int kl_b();", "kl_b", "number", []),
            ("void kl_c(double factor);", "kl_c", "void", [("factor", "number")]),
            ("const std::uint8_t* kl_d(int which, double factor);", "kl_d", "number",
             [("which", "number"), ("factor", "number")]),
            ("const int* kl_e(void);", "kl_e", "number", []),
        ]
        for declaration, name, result, params in cases:
            with self.subTest(declaration=declaration):
                self.assertEqual(engine_interface.functions(declaration), [(name, result, params)])

    def test_what_the_page_cannot_pass_is_refused(self):
        for declaration in ["std::string kl_a();", "int kl_b(std::string text);", "int kl_c(bool on);",
                            "int kl_d(int);", "// int kl_e();"]:
            with self.subTest(declaration=declaration):
                with self.assertRaises(engine_interface.InterfaceError):
                    engine_interface.functions(declaration)


if __name__ == "__main__":
    unittest.main()
