# demo_fixture.py -- what the tests of the demo's page as a viewer uses it share: the page served once per test class
# and one headless Chromium for it that counts the page's animation-frame requests and the tune's chunks; the
# viewer's acts (the start screen, keys held until their effect shows, clicks on what the page shows) and what the
# page shows (its boxes, its end).
import json
import os
import unittest

import devtools
from page_fixture import PAGE

SHOTS = os.environ.get("VZ_SHOTS")  # a folder for the cases' screenshots, when set

# Each key the tests press: its DOM key and code, and its virtual-key code.
KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
    "F1": ("F1", "F1", 112),
    "Y": ("y", "KeyY", 89),
    "N": ("n", "KeyN", 78),
    "A": ("a", "KeyA", 65),
}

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


class DemoCase(unittest.TestCase):
    """A test class on the demo's page (FOLDER), with one browser that runs BEFORE_LOAD in every page it opens."""

    FOLDER = PAGE
    BEFORE_LOAD = ()

    @classmethod
    def setUpClass(cls):
        cls.server = devtools.PageServer(cls.FOLDER)
        cls.browser = devtools.Browser()
        for script in (COUNT_FRAMES,) + tuple(cls.BEFORE_LOAD):
            cls.browser.Send("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def js(self, expression):
        return self.browser.Evaluate(expression, await_promise=True)

    def wait_for(self, expression, timeout=30):
        return self.browser.WaitFor(expression, timeout=timeout)

    def open_page(self, query="", url=None):
        """Opens the page (of the class's server, or at url) and waits for the program's runtime."""
        self.browser.Navigate((url or self.server.url) + "index.html" + query)
        self.wait_for("typeof Module !== 'undefined' && !!Module.calledRun && !!window.vzTest")
        self.js(COUNT_CHUNKS)

    def start(self, act="key", url=None):
        """Opens the page and starts the demo from its start screen by a key or a click."""
        self.open_page(url=url)
        self.wait_for("!!document.getElementById('vz-start')")
        if act == "click":
            self.click("#vz-start")
        else:
            self.press("A")

    def press(self, name, until=None, timeout=30):
        """Presses a key, holds it until the expression is true in the page when one is given (the program reads its
        keys between frames, and sees a key held), and releases it."""
        key, code, virtual = KEYS[name]
        self.browser.HoldKeyUntil(key, code, virtual, until or "true", timeout=timeout)

    def click(self, selector):
        """Clicks the middle of the element that the selector names."""
        x, y = self.wait_for("(function(){var e=document.querySelector(%s); if(!e) return null;"
                             "var r=e.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2];})()"
                             % json.dumps(selector))
        self.browser.Click(x, y)

    def box(self, timeout=30):
        """The message box once it is shown: caption, text, buttons and icon."""
        return self.wait_for(BOX, timeout)

    def answer(self, act):
        """Answers the open box by a key, or by clicking one of its buttons ("click Yes"), and waits until it closes."""
        if act.startswith("click "):
            self.js("Array.from(document.querySelectorAll('.vz-box button')).forEach(function(b) {"
                    " b.id = 'vz-test-button-' + b.textContent; }); true")
            self.click("#vz-test-button-" + act.split(" ", 1)[1])
        else:
            self.press(act)
        self.wait_for("!document.querySelector('.vz-box[data-seen]')")

    def end_status(self, timeout=30):
        """The exit status the page's end says, once it says it."""
        return self.wait_for("document.getElementById('vz-end') &&"
                             " document.getElementById('vz-end').getAttribute('data-status')", timeout)

    def frames_drawn(self, count=3, timeout=30):
        """Waits until the page has asked for this many more animation frames."""
        start = self.js("vzTest.frames")
        self.wait_for("vzTest.frames >= %d" % (start + count), timeout)

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            with open(os.path.join(SHOTS, name + ".png"), "wb") as out:
                out.write(self.browser.Screenshot())

    def title(self):
        return self.js("document.title")

    def canvas_size(self):
        """The canvas's picture size and its size on the page."""
        return self.js("(function(){var c=document.querySelector('#canvas'), r=c.getBoundingClientRect();"
                       " return [c.width, c.height, Math.round(r.width), Math.round(r.height)];})()")

