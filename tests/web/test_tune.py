# test_tune.py -- the tune in the page, through an AudioWorklet and through the older node: its PCM, from the start,
# equals Debian's native libopenmpt's at the demo's settings sample for sample (no dither in either, for this
# comparison only), and the page's audio context runs.
import array
import base64
import os
import subprocess
import tempfile
import unittest

from demo_fixture import DemoCase
from page_fixture import DATA, LINUX_BUILD

SECONDS = 5
FRAMES = SECONDS * 44100

# Keeps every chunk the page renders, from the first; the page's dither is off before the tune is loaded.
KEEP_CHUNKS = "Module._WebSetTuneDither(0); window.vzChunks = []; Module.tuneTap = function(c) {" \
              " window.vzTest.chunks++; window.vzChunks.push(c); }; true"
# The first FRAMES stereo frames the page rendered, as base64 of little-endian floats.
FIRST_FRAMES = """(function(n) {
  var out = new Float32Array(2 * n), at = 0;
  for (var i = 0; i < vzChunks.length && at < out.length; i++) {
    var part = vzChunks[i].subarray(0, Math.min(vzChunks[i].length, out.length - at));
    out.set(part, at);
    at += part.length;
  }
  var bytes = new Uint8Array(out.buffer), text = '';
  for (var j = 0; j < bytes.length; j += 8192) text += String.fromCharCode.apply(null, bytes.subarray(j, j + 8192));
  return btoa(text);
})(%d)""" % FRAMES


class TuneTest(DemoCase):
    NODE = "AudioWorkletNode"  # the node the page plays the tune through
    def native_pcm(self):
        tool = os.path.join(LINUX_BUILD, "vornazava-tune-pcm")
        tune = os.path.join(DATA, "XMAS2.MOD")  # the tune the page packs
        if not os.path.exists(tool):
            self.fail("no %s (make build)" % tool)
        with tempfile.TemporaryDirectory() as scratch:
            out = os.path.join(scratch, "native.f32")
            subprocess.run([tool, tune, str(FRAMES), out], check=True)
            samples = array.array("f")
            with open(out, "rb") as f:
                samples.frombytes(f.read())
        return samples

    def test_page_pcm_equals_native_libopenmpt_and_the_context_runs(self):
        self.open_page()
        self.js(KEEP_CHUNKS)
        self.wait_for("!!document.getElementById('vz-start')")
        self.press("A")
        self.box()
        self.wait_for("Module.audioContext.state === 'running'")
        start = self.js("Module.audioContext.currentTime")
        self.wait_for("Module.audioContext.currentTime > %f" % (start + 0.5))
        self.wait_for("vzTest.chunks * 2048 >= %d" % FRAMES, SECONDS * 6)
        page = array.array("f")
        page.frombytes(base64.b64decode(self.js(FIRST_FRAMES)))
        native = self.native_pcm()
        self.assertEqual(len(page), 2 * FRAMES)
        self.assertEqual(len(native), 2 * FRAMES)
        self.assertGreater(max(abs(v) for v in native), 0.05, "the native tune is silent")
        first = next((i for i in range(len(page)) if page[i] != native[i]), None)
        self.assertIsNone(first, "the page's PCM differs from the native first at sample %s" % first)
        self.assertTrue(self.js("VzAudio.node instanceof %s" % self.NODE), "the tune is not played by a %s" % self.NODE)


class TuneWithoutWorkletTest(TuneTest):
    """The same over the ScriptProcessorNode, which the page takes where the browser has no AudioWorklet (a page
    served over plain http)."""

    BEFORE_LOAD = ("delete window.AudioWorkletNode;",)
    NODE = "ScriptProcessorNode"


if __name__ == "__main__":
    unittest.main()
