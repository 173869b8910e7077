# test_demo_page.py -- the demo in the page as a viewer uses it: the start screen, the start question with its exact
# text, No to the window and Yes to fullscreen, F1 both ways, the browser leaving fullscreen by itself, Escape to the
# end with nothing left running, and the hidden page.
import time
import unittest

from demo_fixture import DemoCase

QUESTION = {"caption": "Start FullScreen?", "text": "Would You Like To Run In Fullscreen Mode?",
            "buttons": ["Yes", "No"], "icon": "?"}
# the demo reopened in the window, as after F1 in fullscreen
BACK_IN_WINDOW = "!document.fullscreenElement && document.title === 'VORNA ZAVA 2006 DEMO'"
# the demo reopened fullscreen, as after F1 in the window
BACK_IN_FULLSCREEN = "!!document.fullscreenElement && document.title === 'VORNA ZAVA 2006 DEMO'"
SCREEN = [800, 600]  # headless Chromium's screen at the tests' window size


class StartTest(DemoCase):
    def test_start_screen_holds_the_program_until_the_viewer_acts(self):
        self.open_page()
        text = self.wait_for("document.getElementById('vz-start') &&"
                                     " document.getElementById('vz-start').innerText")
        self.assertIn("VORNAZAVA 2006", text)
        self.assertIn("Click or press a key to start", text)
        self.shot("start-screen")
        time.sleep(0.5)
        self.assertFalse(self.js("!!document.querySelector('.vz-box') || !!Module.audioContext"))

    def test_each_act_starts_the_tune_before_the_question(self):
        for act in ("key", "click"):
            with self.subTest(act=act):
                self.start(act)
                self.assertEqual(self.box(), QUESTION)
                # the tune plays while the question is open: the context runs and its chunks are rendered
                self.wait_for("Module.audioContext.state === 'running' &&"
                                      " Module.audioContext.currentTime > 0.3 && vzTest.chunks >= 4")
                self.shot("question")
                self.browser.Navigate("about:blank")

    def test_frame_parameter_skips_the_start_screen_and_the_question(self):
        self.browser.Navigate(self.server.url + "index.html?frame=3")
        self.wait_for("document.title === 'frame 3'", 60)
        self.assertFalse(self.js("!!document.getElementById('vz-start') || !!document.querySelector('.vz-box')"))


class WindowTest(DemoCase):
    def test_no_opens_the_window(self):
        for act in ("Escape", "N", "click No"):
            with self.subTest(answer=act):
                self.start()
                self.box()
                self.answer(act)
                self.frames_drawn()
                self.assertEqual(self.title(), "VORNAZAVA2006 Demo")
                self.assertEqual(self.canvas_size(), [640, 480, 640, 480])
                self.assertFalse(self.js("!!document.fullscreenElement"))
                self.shot("window")
                self.browser.Navigate("about:blank")

    def test_escape_ends_the_program_and_nothing_runs_on(self):
        self.start()
        self.box()
        self.answer("N")
        self.frames_drawn()
        self.press("Escape")
        self.assertEqual(self.end_status(), "0")
        text = self.js("document.getElementById('vz-end').innerText")
        self.assertIn("The demo has ended (exit status 0).", text)
        self.assertIn("start it again", text)
        self.wait_for("Module.audioContext.state === 'closed'")
        self.shot("end")
        frames, chunks = self.js("[vzTest.frames, vzTest.chunks]")
        time.sleep(1.0)
        self.assertEqual(self.js("[vzTest.frames, vzTest.chunks]"), [frames, chunks])
        self.assertFalse(self.js("!!document.querySelector('#vz-end ~ .vz-box')"))

    def test_hidden_page_draws_nothing_and_the_tune_goes_on(self):
        self.start()
        self.box()
        self.answer("N")
        self.frames_drawn()
        self.browser.HidePage()
        self.wait_for("document.visibilityState === 'hidden'")
        time.sleep(0.3)  # a frame asked for just before the page went hidden may still be counted
        frames, chunks = self.js("[vzTest.frames, vzTest.chunks]")
        self.wait_for("vzTest.chunks >= %d" % (chunks + 10))
        self.assertEqual(self.js("vzTest.frames"), frames)
        self.browser.ShowPage()
        self.wait_for("document.visibilityState === 'visible'")
        self.frames_drawn()


class FullscreenTest(DemoCase):
    def fullscreen_picture(self):
        """Waits for the browser's fullscreen and returns the canvas's sizes in it."""
        self.wait_for("!!document.fullscreenElement &&"
                              " document.fullscreenElement.contains(document.querySelector('#canvas'))")
        self.wait_for("document.querySelector('#canvas').getBoundingClientRect().width === screen.width")
        return self.canvas_size()

    def windowed_picture(self):
        self.wait_for(BACK_IN_WINDOW)
        self.frames_drawn()
        return self.canvas_size()

    def test_yes_goes_fullscreen_with_the_picture_scaled(self):
        for act in ("Enter", "Y", "click Yes"):
            with self.subTest(answer=act):
                self.start()
                self.box()
                self.answer(act)
                self.assertEqual(self.fullscreen_picture(), [640, 480] + SCREEN)
                self.frames_drawn()
                self.assertEqual(self.title(), "VORNAZAVA2006 Demo")
                self.assertEqual(self.js("getComputedStyle(document.querySelector('#canvas')).objectFit"),
                                 "contain")
                self.shot("fullscreen")
                self.browser.Navigate("about:blank")

    def test_f1_switches_both_ways(self):
        self.start()
        self.box()
        self.answer("Enter")
        self.fullscreen_picture()
        self.press("F1", until=BACK_IN_WINDOW)
        self.assertEqual(self.windowed_picture(), [640, 480, 640, 480])
        self.press("F1", until=BACK_IN_FULLSCREEN)
        self.assertEqual(self.fullscreen_picture(), [640, 480] + SCREEN)
        self.frames_drawn()

    def test_demo_follows_the_browser_leaving_fullscreen(self):
        self.start()
        self.box()
        self.answer("Y")
        self.fullscreen_picture()
        self.frames_drawn()
        # what the browser's own control (or Escape in a real browser) does
        self.js("document.exitFullscreen().then(function() { return true; })")
        self.assertEqual(self.windowed_picture(), [640, 480, 640, 480])
        self.press("Escape")
        self.assertEqual(self.end_status(), "0")


if __name__ == "__main__":
    unittest.main()
