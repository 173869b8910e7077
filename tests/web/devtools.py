# devtools.py -- drives Debian's headless Chromium over its DevTools pipe (Python's standard library only): launch,
# navigate, evaluate, wait for a condition, keys and clicks, screenshots; and a local server for the page's folder.
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class DevToolsError(RuntimeError):
    """Chromium answered a command with an error, or did not answer in time."""


def FindChromium():
    """The browser to drive: $CHROMIUM, else chromium (or chromium-browser) on PATH."""
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise DevToolsError("no chromium found (set CHROMIUM or install Debian's chromium)")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files without a line per request; .wasm as application/wasm."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, format, *args):
        pass


class PageServer:
    """Serves one folder on 127.0.0.1 at a free port, from a thread, until closed."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless Chromium and one page in it, spoken to over --remote-debugging-pipe.

    angle: "gl" (ANGLE over the display's OpenGL: Mesa's llvmpipe under Xvfb) or "swiftshader".
    """

    def __init__(self, angle="gl", width=800, height=600, chromium=None, timeout=60):
        self.timeout = timeout
        self.events = []
        self.console = []
        self.next_id = 0
        self.profile = tempfile.mkdtemp(prefix="vz-chromium.")
        arguments = [
            chromium or FindChromium(), "--headless=new", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
            "--disable-extensions", "--mute-audio", "--hide-scrollbars", "--ignore-gpu-blocklist",
            "--use-angle=" + angle, "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1",
        ]
        if angle == "swiftshader":
            arguments.append("--enable-unsafe-swiftshader")
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        arguments.append("about:blank")
        # Chromium reads commands on its descriptor 3 and writes answers on 4
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def PlacePipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(arguments, pass_fds=(3, 4), preexec_fn=PlacePipes,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.session = None
        self.target = self.Send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.Send("Target.attachToTarget", {"targetId": self.target, "flatten": True},
                                 session=False)["sessionId"]
        self.cover = None  # the blank page put in front of the page to hide it
        self.Send("Page.enable")
        self.Send("Runtime.enable")

    def close(self):
        try:
            self.Send("Browser.close", session=False, timeout=5)
        except (DevToolsError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for descriptor in (self.to_browser, self.from_browser):
            try:
                os.close(descriptor)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def _ReadMessage(self, deadline):
        """The next message from Chromium, or None when the deadline passed."""
        import select
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise DevToolsError("chromium closed its pipe (exit status %s)" % self.process.poll())
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def _Keep(self, message):
        """Keeps an event; console lines and exceptions go to self.console as well."""
        self.events.append(message)
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in
                                         message["params"]["args"]))
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append(details.get("exception", {}).get("description", details.get("text", "")))

    def Send(self, method, params=None, session=None, timeout=None):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params or {}}
        if session is None and self.session:
            command["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            message = self._ReadMessage(deadline)
            if message is None:
                raise DevToolsError("no answer to %s within %s s" % (method, timeout or self.timeout))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise DevToolsError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            self._Keep(message)

    def Navigate(self, url):
        """Opens the url in the page (its load goes on; wait for what it shows)."""
        self.console = []
        self.Send("Page.navigate", {"url": url})

    def Evaluate(self, expression, await_promise=False, timeout=None):
        """The value of a JavaScript expression in the page; a thrown exception is an error."""
        result = self.Send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout=timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def WaitFor(self, expression, timeout=None, interval=0.05):
        """Waits until the expression is true in the page and returns its value; an error when it never is."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            try:
                value = self.Evaluate(expression)
            except DevToolsError:
                value = None  # the page is between two documents
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("%s did not become true within %s s" % (expression, timeout or self.timeout))
            time.sleep(interval)

    def WaitForConsole(self, text, timeout=None, after=None):
        """Waits until a console line of the page holds the text (after the first line holding `after`, when given);
        an error when none does in time."""

        def Found():
            lines = self.console
            if after is not None:
                starts = [i for i, line in enumerate(lines) if after in line]
                lines = lines[starts[0] + 1:] if starts else []
            return any(text in line for line in lines)

        self.WaitFor("true", timeout=timeout)  # a round trip, which brings in the lines logged so far
        deadline = time.monotonic() + (timeout or self.timeout)
        while not Found():
            if time.monotonic() > deadline:
                raise DevToolsError("no console line with %r within %s s" % (text, timeout or self.timeout))
            time.sleep(0.05)
            self.Evaluate("true")

    def Key(self, key, code, key_code, down=True, alt=False):
        """Presses (or releases) one key as a viewer would: a key event that reaches the page's key callbacks."""
        self.Send("Input.dispatchKeyEvent", {"type": "rawKeyDown" if down else "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                                             "modifiers": 1 if alt else 0})

    def HoldKeyUntil(self, key, code, key_code, expression, timeout=None):
        """Holds a key down until the expression is true in the page, then lets it go; an error when it never is."""
        self.Key(key, code, key_code)
        try:
            return self.WaitFor(expression, timeout=timeout)
        finally:
            self.Key(key, code, key_code, down=False)

    def HidePage(self):
        """Puts another tab in front of the page, which hides it (as a minimised window)."""
        if not self.cover:
            self.cover = self.Send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.Send("Target.activateTarget", {"targetId": self.cover}, session=False)

    def ShowPage(self):
        """Brings the page's tab to the front again."""
        self.Send("Target.activateTarget", {"targetId": self.target}, session=False)

    def Click(self, x, y):
        """Clicks the left button at a point of the page."""
        for kind in ("mousePressed", "mouseReleased"):
            self.Send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def Screenshot(self, clip=None):
        """The page (or the clip: x, y, width, height in CSS pixels) as PNG bytes."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        return base64.b64decode(self.Send("Page.captureScreenshot", params)["data"])

    def CanvasPng(self, selector="#canvas"):
        """The canvas's own pixels as PNG bytes, through toDataURL (the page must keep its drawing buffer)."""
        url = self.Evaluate("document.querySelector(%s).toDataURL('image/png')" % json.dumps(selector))
        return base64.b64decode(url.split(",", 1)[1])
