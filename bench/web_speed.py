#!/usr/bin/env python3
# web_speed.py -- the page's speed beside the capture's on the same renderer (Mesa's llvmpipe), measured in one run
# with the two interleaved: frames drawn per second unpaced, page load to first frame, the page's transfer size.
# Prints key=value lines. Run on a display (tests/with-display.sh).
# Usage: web_speed.py PAGE_DIR LINUX_BUILD [ROUNDS]
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

FIRST, LAST = 1, 1801  # the frames drawn: the rate is the 1800 frames between them over the time between them
PAGE_FILES = ("index.html", "vornazava.js", "vornazava.wasm", "vornazava.data")


def PageHeldAt(browser, url, frame):
    """Milliseconds from the page's navigation to the moment it titles frame N (polled every 5 ms)."""
    browser.Navigate(url + "index.html?frame=%d" % frame)
    deadline = time.monotonic() + 600
    while time.monotonic() < deadline:
        try:
            held = browser.Evaluate("document.title == 'frame %d' ? performance.now() : 0" % frame)
        except devtools.DevToolsError:
            held = 0
        if held:
            return held
        time.sleep(0.005)
    raise SystemExit("error=the page did not hold frame %d" % frame)


# A stand-in for ffmpeg on the capture's PATH: it takes every frame and its sound and keeps nothing, then leaves a
# finished video (one the real ffmpeg made) where the capture looks for it.
STAND_IN = """#!/bin/sh
for word in "$@"; do case "$word" in file:*) out=${word#file:} ;; esac; done
cat <&3 >/dev/null &
cat >/dev/null
wait
cp "%s" "$out"
"""


def MakeStandIn(capture, data, folder):
    """A folder holding the stand-in ffmpeg, beside a one-frame video made by the capture with the real one."""
    video = os.path.join(folder, "made.mp4")
    subprocess.run([capture, "--frames", "1", "--video", video, "--data", data], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tools = os.path.join(folder, "tools")
    os.mkdir(tools)
    with open(os.path.join(tools, "ffmpeg"), "w") as file:
        file.write(STAND_IN % video)
    os.chmod(os.path.join(tools, "ffmpeg"), 0o755)
    return tools


def CaptureSeconds(capture, data, tools, frame):
    """Seconds that vornazava-capture takes to draw frames 1 to N whole and hand each one on, to the stand-in for
    ffmpeg (a frame that is not handed on is drawn into one pixel only, which the page never does)."""
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
        start = time.monotonic()
        subprocess.run([capture, "--frames", "1-%d" % frame, "--video", os.path.join(folder, "taken.mp4"), "--data",
                        data], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        return time.monotonic() - start


def GzippedBytes(folder):
    """The page's files as a server would send them compressed: the sum of their gzip -9 sizes."""
    total = 0
    for name in PAGE_FILES:
        with open(os.path.join(folder, name), "rb") as file:
            total += len(gzip.compress(file.read(), 9))
    return total


def main():
    page, build = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    capture = os.path.join(build, "vornazava-capture")
    data = os.path.join(page, "cmake", "run")
    work = tempfile.TemporaryDirectory()
    tools = MakeStandIn(capture, data, work.name)
    server = devtools.PageServer(page)
    page_fps, capture_fps, first_frame = [], [], []
    try:
        with devtools.Browser(angle="gl") as browser:
            PageHeldAt(browser, server.url, FIRST)  # a first load fills the caches, as a viewer's second visit
            for _ in range(rounds):
                first = PageHeldAt(browser, server.url, FIRST)
                last = PageHeldAt(browser, server.url, LAST)
                first_frame.append(first)
                page_fps.append((LAST - FIRST) / ((last - first) / 1000))
                seconds = CaptureSeconds(capture, data, tools, LAST) - CaptureSeconds(capture, data, tools, FIRST)
                capture_fps.append((LAST - FIRST) / seconds)
    finally:
        server.close()
        work.cleanup()
    page_rate, capture_rate = statistics.median(page_fps), statistics.median(capture_fps)
    print("page_fps=%.1f" % page_rate)
    print("capture_fps=%.1f" % capture_rate)
    print("fps_ratio=%.2f" % (page_rate / capture_rate))
    print("first_frame_ms=%.0f" % statistics.median(first_frame))
    print("first_frame_max_ms=%.0f" % max(first_frame))
    print("gzipped_bytes=%d" % GzippedBytes(page))
    return 0


if __name__ == "__main__":
    sys.exit(main())
