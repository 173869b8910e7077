#!/usr/bin/env python3
# web_demo_speed.py -- the whole demo's figures in the page beside the Linux build's, in one run with the two taking
# turns: the start act to the start question shown, the answer (No) to the first frame, and the tune's cost on the
# page's thread against libopenmpt's own rendering in the page. Prints key=value lines. Run on a display with a
# window manager (tests/with-display.sh --wm).
# Usage: web_demo_speed.py PAGE_DIR LINUX_BUILD [ROUNDS]
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

# Put into the page before its own scripts: the times (performance.now) of the start act, of the start question
# shown, of the answer and of the first animation frame after the window opened.
MARKS = """
window.vzMarks = {};
window.addEventListener('keydown', function() {
  var m = window.vzMarks;
  if (!m.act) m.act = performance.now();
  else if (!m.answer && document.querySelector('.vz-box')) m.answer = performance.now();
}, true);
new MutationObserver(function() {
  if (!window.vzMarks.question && document.querySelector('.vz-box')) window.vzMarks.question = performance.now();
}).observe(document, {childList: true, subtree: true});
(function() {
  var request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function(callback) {
    return request(function(t) {
      var m = window.vzMarks;
      if (m.answer && !m.frame && document.title === 'VORNAZAVA2006 Demo') m.frame = performance.now();
      callback(t);
    });
  };
})();
"""
# The page's thread's cost of the tune, chunk by chunk as the node asks for it (rendered and copied into a chunk the
# node has handed back),
# against libopenmpt's rendering of the same chunks alone: blocks of each in turn, each block long enough for the
# page's coarse clock; milliseconds per chunk of each.
TUNE_COST = """(function(blocks, chunks) {
  var buffer = _malloc(VzAudio.frames * 8), tune = 0, alone = 0;
  for (var b = 0; b < blocks; b++) {
    var t0 = performance.now();
    for (var i = 0; i < chunks; i++) VzAudio.spare.push(VzAudio.render());
    var t1 = performance.now();
    for (var j = 0; j < chunks; j++) Module._WebRenderTune(buffer, VzAudio.frames);
    var t2 = performance.now();
    tune += t1 - t0;
    alone += t2 - t1;
  }
  _free(buffer);
  return [tune / (blocks * chunks), alone / (blocks * chunks)];
})(10, 50)"""


def Key(browser, key, code, key_code):
    browser.Key(key, code, key_code)
    browser.Key(key, code, key_code, down=False)


def PageRound(browser, url):
    """One start of the demo in the page: (act -> question ms, answer -> first frame ms, tune ms, alone ms)."""
    browser.Navigate(url + "index.html")
    browser.WaitFor("!!document.getElementById('vz-start') && !!window.vzMarks")
    Key(browser, "a", "KeyA", 0x41)
    browser.WaitFor("!!window.vzMarks.question")
    browser.WaitFor("Module.audioContext && Module.audioContext.state === 'running'")
    tune, alone = browser.Evaluate(TUNE_COST)
    Key(browser, "n", "KeyN", 0x4E)
    browser.WaitFor("!!window.vzMarks.frame")
    marks = browser.Evaluate("window.vzMarks")
    Key(browser, "Escape", "Escape", 0x1B)
    browser.WaitFor("!!document.getElementById('vz-end')")
    return marks["question"] - marks["act"], marks["frame"] - marks["answer"], tune, alone


def WindowShown(title):
    """True when the X display has a window of this name (the whole tree, the box's helper's windows too)."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return ('"%s"' % title) in tree.stdout


def LinuxRound(build):
    """One start of the Linux build: (start -> question shown ms, answer -> first frame ms)."""
    environment = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
    started = time.monotonic()
    demo = subprocess.Popen([os.path.join(build, "vornazava")], cwd=os.path.join(build, "run"), env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not WindowShown("Start FullScreen?"):
            if time.monotonic() - started > 30 or demo.poll() is not None:
                raise RuntimeError("the Linux build showed no start question")
            time.sleep(0.002)
        question = (time.monotonic() - started) * 1000
        timing = subprocess.run([os.path.join(build, "vz-bench-open"), "no", "0"], stdout=subprocess.PIPE, text=True,
                                timeout=60)
        first = [float(line.split("=", 1)[1]) for line in timing.stdout.splitlines() if line.startswith("start_ms=")]
        if not first:
            raise RuntimeError("the Linux build showed no first frame")
        return question, first[0]
    finally:
        demo.terminate()
        demo.wait(10)


def main():
    page, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    server = devtools.PageServer(page)
    browser = devtools.Browser()
    browser.Send("Page.addScriptToEvaluateOnNewDocument", {"source": MARKS})
    page_question, page_frame, tune, alone, linux_question, linux_frame = [], [], [], [], [], []
    try:
        for _ in range(rounds):
            q, f, t, a = PageRound(browser, server.url)
            page_question.append(q)
            page_frame.append(f)
            tune.append(t)
            alone.append(a)
            q, f = LinuxRound(build)
            linux_question.append(q)
            linux_frame.append(f)
    finally:
        browser.close()
        server.close()
    median = statistics.median
    print("page_question_ms=%.0f" % median(page_question))
    print("linux_question_ms=%.0f" % median(linux_question))
    print("question_ratio=%.2f" % (median(page_question) / median(linux_question)))
    print("page_frame_ms=%.0f" % median(page_frame))
    print("linux_frame_ms=%.0f" % median(linux_frame))
    print("frame_ratio=%.2f" % (median(page_frame) / median(linux_frame)))
    print("tune_chunk_ms=%.3f" % median(tune))
    print("alone_chunk_ms=%.3f" % median(alone))
    print("tune_ratio=%.2f" % (median(tune) / median(alone)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
