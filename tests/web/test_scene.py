# test_scene.py -- the demo's scene in the page: the canvas, the frames against the capture's, the held frame.
import time

import page_fixture
import png

# The frames compared: swirl, the turn to the fan, the fan with its caption, the turn to the drift, the drift.
FRAMES = (1, 600, 1001, 1320, 2002, 2600)
BOUND = 64  # at most this many pixels of a frame may differ from the capture's by more than LEVELS
LEVELS = 2
WHOLE = (0, 0, 640, 480)
# The page's frame beside the capture's frame one step on or back, in a part of the picture (left, top, right,
# bottom): the whole frame, the caption alone (its first words, on the fan's top line), sparkles alone (left of
# the cube in the drift).
ONE_STEP_OFF = [
    (1320, 1319, WHOLE, "the whole frame"),
    (1320, 1321, (30, 10, 270, 45), "the caption's first words alone"),
    (2600, 2601, (0, 0, 200, 130), "the sparkles left of the cube alone"),
    (600, 601, WHOLE, "the whole frame"),
]


class SceneTest(page_fixture.PageTest):

    def test_canvas_is_640_by_480_and_draws_the_scene(self):
        picture = self.OpenHeldFrame(1)
        size = self.browser.Evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]")
        self.assertEqual(size, [640, 480, 640, 480])
        self.assertGreater(page_fixture.LitPixels(picture), 640 * 480 // 5,
                           "the floor and the cube cover more than a fifth of the frame")
        time.sleep(0.3)
        self.assertEqual(png.ReadPng(self.browser.CanvasPng()), picture, "the frame is held")

    def test_a_frame_parameter_that_is_no_frame_number_is_passed_over(self):
        for value in ("0", "-5", "12abc", "", "10000001"):
            with self.subTest(value=value):
                # the page runs as without the parameter: its start screen, the start question asked, the window
                self.OpenPacedPage("?frame=" + value)

    def test_frames_are_the_capture_frames_within_the_bound(self):
        captured = page_fixture.CaptureFrames(FRAMES)
        counts = {}
        for frame in FRAMES:
            beyond, differing = png.CountDifferences(self.OpenHeldFrame(frame), captured[frame], LEVELS)
            counts[frame] = beyond
            print("frame %d: %d pixels differ by more than %d levels, %d differ at all" %
                  (frame, beyond, LEVELS, differing), flush=True)
        self.assertTrue(all(count <= BOUND for count in counts.values()), counts)

    def test_a_frame_one_step_off_is_caught(self):
        captured = page_fixture.CaptureFrames({other for _, other, _, _ in ONE_STEP_OFF})
        for frame, other, box, what in ONE_STEP_OFF:
            with self.subTest(frame=frame, against=other, part=what):
                page = self.OpenHeldFrame(frame)
                beyond, _ = png.CountDifferences(png.Crop(page, *box), png.Crop(captured[other], *box), LEVELS)
                print("frame %d against the capture's %d, %s: %d pixels beyond %d levels" %
                      (frame, other, what, beyond, LEVELS), flush=True)
                self.assertGreater(beyond, BOUND)

    def test_paced_page_draws_with_the_window_title(self):
        self.OpenPacedPage()
        # frames follow each other at the browser's animation frames: the picture changes while the page is open
        first = self.CanvasShot()
        time.sleep(0.5)
        self.assertNotEqual(first, self.CanvasShot())


class WindowTest(page_fixture.PageTest):
    """The window's keys as a viewer presses them in the page."""

    def test_f1_opens_the_window_again_and_the_scene_goes_on(self):
        self.OpenPacedPage()
        # F1 goes fullscreen, and F1 again opens the window again, with a new context
        fullscreen = "!!document.fullscreenElement && document.title == 'VORNA ZAVA 2006 DEMO'"
        windowed = "!document.fullscreenElement && canvas.getBoundingClientRect().width == 640"
        self.browser.HoldKeyUntil("F1", "F1", 0x70, fullscreen, timeout=20)
        self.browser.HoldKeyUntil("F1", "F1", 0x70, windowed, timeout=20)
        time.sleep(0.5)
        picture = self.CanvasShot()
        self.assertEqual(picture[:2], (640, 480))
        self.assertGreater(page_fixture.LitPixels(picture), 640 * 480 // 5, "the new context draws the scene")
        self.assertNotIn("stopped", self.browser.Evaluate("document.title"))

    def test_escape_ends_the_program_with_status_0(self):
        self.OpenPacedPage()
        self.browser.HoldKeyUntil("Escape", "Escape", 0x1B, "document.title == 'ended'", timeout=20)
        self.assertIn("vornazava: ended with status 0", self.browser.Evaluate("said.textContent"))
