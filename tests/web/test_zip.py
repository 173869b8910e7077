# test_zip.py -- the release zip: one folder with index.html at its top, its README.txt and the licences; unpacked and
# served by the page's server (what make run-web runs), it plays the whole demo, its .wasm sent as application/wasm.
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.request
import zipfile

from demo_fixture import DemoCase
from page_fixture import PAGE

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVE = os.path.join(ROOT, "tools", "web", "serve.py")
LICENCES = ["Apache-2.0.txt", "GPL-2.txt", "emscripten.txt", "fonts-liberation.txt", "libopenmpt.txt"]


class ZipTest(DemoCase):
    @classmethod
    def setUpClass(cls):
        zips = glob.glob(os.path.join(PAGE, "vornazava-*-web.zip"))
        if len(zips) != 1:
            raise AssertionError("want one web zip in %s (make web-zip), found %s" % (PAGE, zips))
        cls.zip = zips[0]
        cls.unpacked = tempfile.TemporaryDirectory(prefix="vz-web-zip.")
        with zipfile.ZipFile(cls.zip) as archive:
            cls.names = archive.namelist()
            archive.extractall(cls.unpacked.name)
        cls.top = os.path.basename(cls.zip)[:-len(".zip")]
        # the page's own server, as make run-web starts it, on the unpacked folder
        cls.serving = subprocess.Popen([sys.executable, SERVE, os.path.join(cls.unpacked.name, cls.top)],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.serving.stdout.readline()
        address = re.search(r"http://127\.0\.0\.1:\d+/", line)
        if not address:
            cls.serving.kill()
            raise AssertionError("the server said %r" % line)
        cls.url = address.group(0)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.serving.terminate()
        cls.serving.wait(10)
        cls.unpacked.cleanup()

    def test_one_folder_with_the_page_readme_and_licences(self):
        self.assertEqual({name.split("/", 1)[0] for name in self.names}, {self.top})
        folder = os.path.join(self.unpacked.name, self.top)
        for name in ["index.html", "vornazava.js", "vornazava.wasm", "vornazava.data", "README.txt", "LICENSE.txt"]:
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        self.assertEqual(sorted(os.listdir(os.path.join(folder, "licences"))), LICENCES)
        with open(os.path.join(folder, "README.txt")) as readme:
            text = readme.read()
        self.assertIn("python3 -m http.server", text)
        self.assertIn("application/wasm", text)
        self.assertNotIn("@VERSION@", text)

    def test_served_as_run_web_serves_it_the_page_plays_the_demo(self):
        with urllib.request.urlopen(self.url + "vornazava.wasm") as answer:
            self.assertEqual(answer.headers.get_content_type(), "application/wasm")
        self.start(url=self.url)
        self.assertEqual(self.box()["caption"], "Start FullScreen?")
        self.wait_for("Module.audioContext.state === 'running' && vzTest.chunks >= 4")
        self.answer("N")
        self.frames_drawn()
        self.assertEqual(self.title(), "VORNAZAVA2006 Demo")
        self.press("Escape")
        self.assertEqual(self.end_status(), "0")


if __name__ == "__main__":
    unittest.main()
