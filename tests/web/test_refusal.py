# test_refusal.py -- what the GL subset does not do is refused in words: at compile time for a call it does not
# declare, at run time, in the page, for an argument it does not take.
import os
import shutil
import subprocess
import tempfile
import unittest

import page_fixture

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_INCLUDE = os.path.join(HERE, "..", "..", "platform", "web", "include")

# Each call of the probe page and the words its refusal must show.
REFUSALS = [
    ("glEnable", "glEnable: unsupported capability"),
    ("glBegin", "glBegin: unsupported primitive (only GL_QUADS)"),
    ("glPushAttrib", "glPushAttrib: unsupported attribute group (only GL_LIST_BIT)"),
    ("glTexParameteri", "glTexParameteri: unsupported filter (only GL_LINEAR)"),
    ("gluBuild2DMipmaps", "gluBuild2DMipmaps: unsupported size (only powers of two)"),
    ("glVertex3f", "glVertex3f: unsupported vertex outside glBegin and glEnd"),
    ("wglUseFontBitmapsA", "wglUseFontBitmapsA: unsupported font (only the one whose glyphs were made)"),
]


class RefusalTest(page_fixture.PageTest):
    FOLDER = page_fixture.PROBE

    def test_an_argument_the_subset_does_not_take_is_refused_in_the_page(self):
        for call, words in REFUSALS:
            with self.subTest(call=call):
                self.browser.Navigate(self.server.url + "refusal_probe.html?call=" + call)
                self.browser.WaitFor("document.title == 'stopped' || document.getElementById('said')"
                                     ".textContent.includes('was not refused')")
                said = self.browser.Evaluate("document.getElementById('said').textContent")
                self.assertIn(words, said)
                self.assertIn(words, "\n".join(self.browser.console))

    def test_list_ranges_start_at_the_first_gap_wide_enough(self):
        self.browser.Navigate(self.server.url + "refusal_probe.html?call=glGenLists")
        self.browser.WaitForConsole("was not refused")
        # 1-3 and 4-5 made, 2 deleted: a range of two does not fit in the gap at 2, one of one does
        self.assertIn("probe: lists 1 4 6 2", self.browser.console)

    def test_the_probe_draws_when_nothing_is_refused(self):
        self.browser.Navigate(self.server.url + "refusal_probe.html?call=none")
        self.browser.WaitFor("document.getElementById('said') && document.title != 'stopped' && "
                             "Module.calledRun === true")
        self.assertNotIn("unsupported", self.browser.Evaluate("document.getElementById('said').textContent"))


class UndeclaredCallTest(unittest.TestCase):

    def test_a_call_outside_the_subset_does_not_compile(self):
        compiler = shutil.which("em++")
        if not compiler:
            self.skipTest("no em++")
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "outside.cpp")
            with open(source, "w") as file:
                file.write("#include <GL/gl.h>\nvoid Draw() { glEnable(GL_TEXTURE_2D); glFrustum(-1, 1, -1, 1, 1, 9); }\n")
            result = subprocess.run([compiler, "-fsyntax-only", "-I", WEB_INCLUDE, source], capture_output=True,
                                    text=True, timeout=120)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("undeclared identifier 'glFrustum'", result.stderr)
        self.assertNotIn("undeclared identifier 'glEnable'", result.stderr, "a call of the subset compiles")
