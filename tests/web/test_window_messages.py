# test_window_messages.py -- the window's messages in the page as a window procedure gets them: the page hidden and
# shown as the window minimised and restored, keys as virtual-key codes (Alt+F4 is the browser's: it closes the tab).
import page_fixture

WM_SIZE, WM_ACTIVATE, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP = 0x0005, 0x0006, 0x0100, 0x0101, 0x0104, 0x0105


def Line(message, wParam, lParam=None):
    """The message probe's line for a message (its lParam left out when None)."""
    line = "message 0x%04x wParam 0x%08x" % (message, wParam)
    return line if lParam is None else line + " lParam 0x%x" % lParam


class WindowMessageTest(page_fixture.PageTest):
    FOLDER = page_fixture.PROBE

    def OpenProbe(self):
        self.browser.Navigate(self.server.url + "message_probe.html")
        self.browser.WaitForConsole("probe: ready")

    def MessagesAfter(self, line):
        """The probe's message lines that came after the given one."""
        console = self.browser.console
        return [entry for entry in console[console.index(line) + 1:] if entry.startswith("message")]

    def test_the_page_hidden_and_shown_is_the_window_minimised_and_restored(self):
        self.OpenProbe()
        self.browser.HidePage()
        self.browser.WaitFor("document.visibilityState == 'hidden'")
        self.browser.ShowPage()
        self.browser.WaitFor("document.visibilityState == 'visible'")
        expected = [Line(WM_ACTIVATE, 0x10000, 0), Line(WM_SIZE, 1, 0), Line(WM_SIZE, 0, (64 << 16) | 64),
                    Line(WM_ACTIVATE, 1, 0)]
        # the messages arrive once the page is shown again, at its next animation frame
        self.browser.WaitForConsole(expected[0], after="probe: ready")
        self.browser.WaitForConsole(expected[-1], after=expected[0])
        self.assertEqual(self.MessagesAfter("probe: ready")[-4:], expected)

    def test_keys_arrive_as_virtual_key_codes(self):
        cases = [  # key, code, virtual-key code, with Alt, the line of its key-down, the line of its key-up
            ("F1", "F1", 0x70, False, Line(WM_KEYDOWN, 0x70, 1), Line(WM_KEYUP, 0x70, 0xC0000001)),
            ("Escape", "Escape", 0x1B, False, Line(WM_KEYDOWN, 0x1B, 1), Line(WM_KEYUP, 0x1B, 0xC0000001)),
            ("a", "KeyA", 0x41, False, Line(WM_KEYDOWN, 0x41, 1), Line(WM_KEYUP, 0x41, 0xC0000001)),
            ("a", "KeyA", 0x41, True, Line(WM_SYSKEYDOWN, 0x41, 0x20000001), Line(WM_SYSKEYUP, 0x41, 0xE0000001)),
        ]
        self.OpenProbe()
        for key, code, virtual, alt, down, up in cases:
            with self.subTest(key=key, alt=alt):
                self.browser.Key(key, code, virtual, alt=alt)
                self.browser.WaitForConsole(down, timeout=10)
                self.browser.Key(key, code, virtual, down=False, alt=alt)
                self.browser.WaitForConsole(up, timeout=10)
