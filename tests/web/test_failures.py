# test_failures.py -- every way the page's demo fails to start ends as on the desktop: the same box, caption and text,
# then the page's end with status 1 and nothing left running. The data cases serve the page with one file left out
# of (or damaged in) its packed data; the others refuse the browser's WebGL, audio or fullscreen.
import json
import os
import re
import tempfile
import time
import unittest

import devtools
from demo_fixture import DemoCase
from page_fixture import PAGE

PROGRAM = "vornazava.js"  # the program's JavaScript, which lists the packed files
PACKED = "vornazava.data"  # the packed data
LISTING = re.compile(r'loadPackage\((\{"files":.*?\})\)')

TUNE = "/XMAS2.MOD"
FLOOR, CUBE, SPARKLE = "/texture/image1.bmp", "/texture/image2.bmp", "/texture/image3.bmp"
NOT_FOUND = 'The tune "/XMAS2.MOD" could not be loaded (No such file or directory).'
NOT_A_TUNE = 'The tune "/XMAS2.MOD" could not be loaded (it is not a tune the demo can play).'
NO_DIB = "Failed to open DIB file texture/%s.\n"
UNKNOWN_DIB = "Unknown DIB file format."
BAD_PIXELS = "Image file conversion error."
INIT_FAILED = ("ERROR", "Initialization Failed.")


def leave_out(name):
    """The packed data without the file."""
    return lambda files, data: [f for f in files if f["filename"] != name]


def cut(name, size):
    """The packed data with the file cut short to its first bytes."""
    def change(files, data):
        for f in files:
            if f["filename"] == name:
                f["end"] = f["start"] + size
        return files
    return change


def patch(name, offset, value):
    """The packed data with the file's 32-bit little-endian field at offset set to value."""
    def change(files, data):
        start = next(f["start"] for f in files if f["filename"] == name)
        data[start + offset:start + offset + 4] = value.to_bytes(4, "little")
        return files
    return change


HEADER_SIZE, COMPRESSION = 14, 30  # fields of a BMP file: the DIB header's size, its compression


# Each data case: what is done to the packed data, whether the start question comes before the failure (the pictures
# load when the window opens), and the boxes that follow, in order (caption, text).
DATA_CASES = [
    ("tune left out", leave_out(TUNE), False, [("ERROR", NOT_FOUND)]),
    ("tune cut short", cut(TUNE, 2000), False, [("ERROR", NOT_A_TUNE)]),
    ("floor left out", leave_out(FLOOR), True, [("Error", NO_DIB % "image1.bmp")]),
    ("floor's header unknown", patch(FLOOR, HEADER_SIZE, 108), True, [("Error", UNKNOWN_DIB)]),
    ("cube left out", leave_out(CUBE), True, [("Error", NO_DIB % "image2.bmp")]),
    ("cube's compression unknown", patch(CUBE, COMPRESSION, 7), True, [("Error", BAD_PIXELS)]),
    ("sparkle left out", leave_out(SPARKLE), True, [INIT_FAILED]),
    ("sparkle's header unknown", patch(SPARKLE, HEADER_SIZE, 108), True, [("Error", UNKNOWN_DIB), INIT_FAILED]),
]


def make_variant(folder, change):
    """A copy of the page in folder whose packed data has the change."""
    for name in os.listdir(PAGE):
        if name not in (PROGRAM, PACKED) and os.path.isfile(os.path.join(PAGE, name)):
            os.symlink(os.path.join(PAGE, name), os.path.join(folder, name))
    with open(os.path.join(PAGE, PROGRAM)) as f:
        program = f.read()
    with open(os.path.join(PAGE, PACKED), "rb") as f:
        data = bytearray(f.read())
    listing = json.loads(LISTING.search(program).group(1))
    listing["files"] = change(listing["files"], data)
    program = LISTING.sub(lambda m: "loadPackage(%s)" % json.dumps(listing), program, count=1)
    with open(os.path.join(folder, PROGRAM), "w") as f:
        f.write(program)
    with open(os.path.join(folder, PACKED), "wb") as f:
        f.write(data)


class FailureCase(DemoCase):
    def fails_with(self, question, boxes, url=None):
        """Starts the demo, answers its question No when it comes first, and checks each failure box in order,
        dismissing it with Return, then the end with status 1 and the tune stopped."""
        self.start(url=url)
        if question:
            self.assertEqual(self.box()["caption"], "Start FullScreen?")
            self.answer("N")
        for caption, text in boxes:
            box = self.box()
            self.assertEqual((box["caption"], box["text"], box["buttons"]), (caption, text, ["OK"]))
            self.answer("Enter")
        self.assertEqual(self.end_status(), "1")
        self.wait_for("!Module.audioContext || Module.audioContext.state === 'closed'")


class DataFailureTest(FailureCase):
    def test_each_missing_or_damaged_file_shows_its_box_and_ends(self):
        for name, change, question, boxes in DATA_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                make_variant(folder, change)
                server = devtools.PageServer(folder)
                try:
                    self.fails_with(question, boxes, server.url)
                finally:
                    server.close()


class NoWebGLTest(FailureCase):
    BEFORE_LOAD = ("(function() { var get = HTMLCanvasElement.prototype.getContext;"
                   " HTMLCanvasElement.prototype.getContext = function(kind) {"
                   " return /webgl/.test(kind) ? null : get.apply(this, arguments); }; })();",)

    def test_a_browser_without_webgl_shows_the_context_box(self):
        self.fails_with(True, [("ERROR", "Can't Create A GL Rendering Context.")])


class NoAudioTest(FailureCase):
    BEFORE_LOAD = ("window.AudioContext = window.webkitAudioContext = function() {"
                   " throw new DOMException('refused', 'NotSupportedError'); };",)

    def test_a_refused_audio_context_is_no_sound_output(self):
        self.fails_with(False, [("ERROR", "No sound output could be opened.")])


class RefusedFullscreenTest(DemoCase):
    BEFORE_LOAD = ("Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: function() {"
                   " return false; }});",)
    REFUSED = ("OPENGL", "The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?",
               ["Yes", "No"], "!")

    def refused_mode_box(self):
        self.start()
        self.box()
        self.answer("Y")
        box = self.box()
        self.assertEqual((box["caption"], box["text"], box["buttons"], box["icon"]), self.REFUSED)

    def test_yes_to_the_refused_mode_opens_the_window(self):
        self.refused_mode_box()
        self.answer("Enter")
        self.frames_drawn()
        self.assertEqual(self.title(), "VORNAZAVA2006 Demo")
        self.assertFalse(self.js("!!document.fullscreenElement"))

    def test_no_to_the_refused_mode_closes_the_program(self):
        self.refused_mode_box()
        self.answer("Escape")
        box = self.box()
        self.assertEqual((box["caption"], box["text"], box["buttons"]), ("ERROR", "Program Will Now Close.", ["OK"]))
        self.answer("click OK")
        self.assertEqual(self.end_status(), "1")


if __name__ == "__main__":
    unittest.main()


class RefusedCallTest(DemoCase):
    def test_a_refused_call_ends_the_page_with_its_line_and_silence(self):
        self.start()
        self.box()
        self.answer("N")
        self.frames_drawn()
        # what a refused call does: its line on standard error, then the program aborts where it is
        self.js("err('MessageBoxA: unsupported box type'); try { abort('MessageBoxA'); } catch (e) {} true")
        self.assertEqual(self.end_status(), "aborted")
        self.assertIn("MessageBoxA: unsupported box type", self.js("document.getElementById('vz-end').innerText"))
        self.wait_for("Module.audioContext.state === 'closed'")
        frames = self.js("vzTest.frames")
        time.sleep(1.0)
        self.assertEqual(self.js("vzTest.frames"), frames)
