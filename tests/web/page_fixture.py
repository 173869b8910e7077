# page_fixture.py -- what the web tests share: the page's folders, one server and browser for a test class, and the
# capture's frames to compare the page's with.
import os
import subprocess
import tempfile
import unittest

import devtools
import png

PAGE = os.environ.get("VZ_WEB_PAGE", "build-web")
LINUX_BUILD = os.environ.get("VZ_LINUX_BUILD", "build")
DATA = os.path.join(PAGE, "cmake", "run")  # the data the page packs, made by the native asset maker
PROBE = os.path.join(PAGE, "cmake", "probe")  # the refusal probe's page

_captured = {}  # frame number -> the capture's picture of it, made once for the whole run


def CaptureFrames(frames):
    """The capture's pictures of the frames (as png.ReadPng gives them), drawn by vornazava-capture from the page's
    own data on the same renderer, each frame only once in a run."""
    wanted = sorted(set(frames) - set(_captured))
    if wanted:
        folder = tempfile.mkdtemp(prefix="vz-capture.")
        subprocess.run([os.path.join(LINUX_BUILD, "vornazava-capture"), "--frames", ",".join(map(str, wanted)),
                        "--png", folder, "--data", DATA], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        for frame in wanted:
            with open(os.path.join(folder, "frame-%06d.png" % frame), "rb") as file:
                _captured[frame] = png.ReadPng(file.read())
    return {frame: _captured[frame] for frame in frames}


def LitPixels(picture):
    """The pixels of a picture brighter than a dark grey in some channel: what the scene drew on the black."""
    width, _, rows = picture
    return sum(1 for row in rows for x in range(0, width * 3, 3) if max(row[x:x + 3]) > 16)


class PageTest(unittest.TestCase):
    """A test class with one served folder (FOLDER) and one headless Chromium on llvmpipe for all its tests."""

    FOLDER = PAGE

    @classmethod
    def setUpClass(cls):
        cls.server = devtools.PageServer(cls.FOLDER)
        cls.browser = devtools.Browser(angle="gl")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def OpenPacedPage(self, query=""):
        """Opens index.html (with the query) as a viewer does (a key on the start screen, N to the start question) and
        waits until its window is open."""
        self.browser.Navigate(self.server.url + "index.html" + query)
        self.browser.WaitFor("!!document.getElementById('vz-start')")
        for down in (True, False):
            self.browser.Key("a", "KeyA", 0x41, down=down)
        self.browser.WaitFor("document.querySelector('.vz-box-text').textContent =="
                             " 'Would You Like To Run In Fullscreen Mode?'")
        for down in (True, False):
            self.browser.Key("n", "KeyN", 0x4E, down=down)
        self.browser.WaitFor("document.title == 'VORNAZAVA2006 Demo'")

    def CanvasShot(self):
        """The canvas as the page shows it, as png.ReadPng gives it."""
        box = self.browser.Evaluate("(r => [r.x, r.y, r.width, r.height])(canvas.getBoundingClientRect())")
        return png.ReadPng(self.browser.Screenshot(clip=box))

    def OpenHeldFrame(self, frame, timeout=300):
        """Opens index.html?frame=N and waits until the page holds frame N; its canvas as png.ReadPng gives it."""
        self.browser.Navigate(self.server.url + "index.html?frame=%d" % frame)
        title = self.browser.WaitFor("(document.title == 'frame %d' || document.title == 'stopped') && document.title"
                                     % frame, timeout=timeout)
        self.assertEqual(title, "frame %d" % frame, "the page stopped: %s" % self.browser.console)
        return png.ReadPng(self.browser.CanvasPng())
