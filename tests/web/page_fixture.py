# page_fixture.py -- the page's tests' common fixture: the built page served once per suite, a fresh headless
# Chromium for each case that counts the page's animation-frame requests and the tune's chunks, and the viewer's acts
# on the demo (the start screen, the boxes, the end).
import os
import unittest

import viewer

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB_BUILD = os.environ.get("VZ_WEB_BUILD", os.path.join(ROOT, "build-web"))
NATIVE_BUILD = os.environ.get("VZ_BUILD", os.path.join(ROOT, "build"))
SHOTS = os.environ.get("VZ_SHOTS")  # a folder for the screenshots of the cases, when set

# Put into the page before its own scripts: counts its animation-frame requests.
COUNT_FRAMES = """
window.vzTest = {frames: 0, chunks: 0};
(function() {
  var request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function(callback) { window.vzTest.frames++; return request(callback); };
})();
"""
# Counts the tune's chunks from the moment the program's runtime is there.
COUNT_CHUNKS = "Module.tuneTap = function() { window.vzTest.chunks++; }; true"

# The box shown, marked as seen, so that its closing can be told from the next box's opening.
BOX = """(function() {
  var box = document.querySelector('.vz-box:not([data-seen])');
  if (!box) return null;
  box.setAttribute('data-seen', '1');
  var icon = box.querySelector('.vz-box-icon');
  return {caption: box.querySelector('.vz-box-caption').textContent,
          text: box.querySelector('.vz-box-text').textContent,
          buttons: Array.from(box.querySelectorAll('button')).map(function(b) { return b.textContent; }),
          icon: icon ? icon.textContent : ''};
})()"""


class PageCase(unittest.TestCase):
    """One case: a fresh browser on the served page (or on the folder a case serves itself)."""

    folder = WEB_BUILD
    before_load = ()
    browser_args = ()

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(cls.folder, "index.html")):
            raise unittest.SkipTest("no page built in %s (make web)" % cls.folder)
        cls.server = viewer.Server(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.browser = viewer.Browser(before_load=(COUNT_FRAMES,) + tuple(self.before_load), args=self.browser_args)
        self.addCleanup(self.browser.close)

    def open_page(self, query="", url=None):
        """Opens the page (of the suite's server, or at url) and waits for the program's runtime."""
        self.browser.open((url or self.server.url) + "index.html" + query)
        self.browser.wait_for("typeof Module !== 'undefined' && !!Module.calledRun", what="the program's runtime")
        self.browser.js(COUNT_CHUNKS)

    def start(self, act="key", url=None):
        """Opens the page and starts the demo from its start screen by a key or a click."""
        self.open_page(url=url)
        self.browser.wait_for("!!document.getElementById('vz-start')", what="the start screen")
        if act == "click":
            self.browser.click("#vz-start")
        else:
            self.browser.press("A")

    def box(self, seconds=30):
        """The message box once it is shown: caption, text, buttons and icon."""
        return self.browser.wait_for(BOX, seconds, what="a message box")

    def wait_box_gone(self):
        self.browser.wait_for("!document.querySelector('.vz-box[data-seen]')", what="the box to close")

    def answer(self, act):
        """Answers the open box by a key, or by clicking one of its buttons ("click Yes")."""
        if act.startswith("click "):
            label = act.split(" ", 1)[1]
            self.browser.js("Array.from(document.querySelectorAll('.vz-box button')).forEach(function(b) {"
                            " b.id = 'vz-test-button-' + b.textContent; }); true")
            self.browser.click("#vz-test-button-" + label)
        else:
            self.browser.press(act)
        self.wait_box_gone()

    def end_status(self, seconds=30):
        """The exit status the page's end says, once it says it."""
        return self.browser.wait_for("document.getElementById('vz-end') &&"
                                     " document.getElementById('vz-end').getAttribute('data-status')", seconds,
                                     what="the page's end")

    def frames_drawn(self, count=3, seconds=30):
        """Waits until the page has asked for this many more animation frames."""
        start = self.browser.js("vzTest.frames")
        self.browser.wait_for("vzTest.frames >= %d" % (start + count), seconds, what="frames")

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.browser.screenshot(os.path.join(SHOTS, name + ".png"))

    def title(self):
        return self.browser.js("document.title")

    def canvas_size(self):
        """The canvas's picture size and its size on the page."""
        return self.browser.js("(function(){var c=document.querySelector('#canvas'), r=c.getBoundingClientRect();"
                               " return [c.width, c.height, Math.round(r.width), Math.round(r.height)];})()")
