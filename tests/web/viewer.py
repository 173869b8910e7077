# viewer.py -- what the page's tests share: the page served on 127.0.0.1, and headless Chromium driven over its
# DevTools pipe as a viewer acts (keys pressed and released, clicks, the window minimised), with waits that wait for
# their effect.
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

# Each key the tests press: its DOM key and code, and its virtual-key code.
KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Escape": ("Escape", "Escape", 27),
    "Space": (" ", "Space", 32),
    "F1": ("F1", "F1", 112),
    "Y": ("y", "KeyY", 89),
    "N": ("n", "KeyN", 78),
    "A": ("a", "KeyA", 65),
}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves a folder, the .wasm as application/wasm whatever the machine's MIME list says, and logs nothing."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class Server:
    """A folder served on 127.0.0.1 at a free port, from a thread of the test, until stopped."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class PageError(AssertionError):
    pass


class Browser:
    """Headless Chromium with one page, driven over the DevTools pipe (file descriptors 3 and 4)."""

    def __init__(self, before_load=(), args=()):
        self.profile = tempfile.mkdtemp(prefix="vz-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        chromium = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise PageError("no chromium on PATH (set CHROMIUM)")
        extra_args = args
        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--window-size=800,600", "--user-data-dir=" + self.profile]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra_args) + ["about:blank"]

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=pipes, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.to_browser = to_browser_w
        self.from_browser = from_browser_r
        self.pending = b""
        self.next_id = 0
        self.console = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable", page=True)
        self.call("Runtime.enable", page=True)
        for script in before_load:
            self.call("Page.addScriptToEvaluateOnNewDocument", page=True, source=script)

    def read_message(self, deadline):
        while b"\0" not in self.pending:
            if time.monotonic() > deadline:
                raise PageError("the browser did not answer")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise PageError("the browser closed its pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, page=False, **params):
        """Sends one DevTools command (to the page's session when page) and returns its result."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if page:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + 60
        while True:
            answer = self.read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise PageError("%s: %s" % (method, answer["error"]))
                return answer["result"]
            if answer.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in answer["params"]["args"]))

    def open(self, url):
        self.call("Page.navigate", page=True, url=url)

    def js(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", page=True, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise PageError("%s: %s" % (expression, result["exceptionDetails"].get("exception", {}).get(
                "description", result["exceptionDetails"])))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=30, what=None):
        """Waits until the expression is true in the page and returns its value."""
        deadline = time.monotonic() + seconds
        while True:
            value = self.js(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise PageError("waited %d s for %s" % (seconds, what or expression))
            time.sleep(0.05)

    def press(self, name, until=None, seconds=30):
        """Presses one key, as the keyboard sends it, holds it until the expression is true in the page when one is
        given (a program that reads its keys between frames sees it held), and releases it."""
        key, code, virtual = KEYS[name]
        common = dict(key=key, code=code, windowsVirtualKeyCode=virtual, nativeVirtualKeyCode=virtual)
        down = dict(common, text=key) if len(key) == 1 else common
        self.call("Input.dispatchKeyEvent", page=True, type="keyDown" if len(key) == 1 else "rawKeyDown", **down)
        try:
            if until:
                self.wait_for(until, seconds, what="the effect of %s" % name)
        finally:
            self.call("Input.dispatchKeyEvent", page=True, type="keyUp", **common)

    def click(self, selector):
        """Clicks the middle of the element the selector names, with the left mouse button."""
        box = self.wait_for("(function(){var e=document.querySelector(%s); if(!e) return null;"
                            "var r=e.getBoundingClientRect(); return [r.left+r.width/2, r.top+r.height/2];})()"
                            % json.dumps(selector), what=selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", page=True, type=kind, x=box[0], y=box[1], button="left",
                      clickCount=1)

    def set_window_state(self, state):
        """Minimises ("minimized") or restores ("normal") the browser's window."""
        window = self.call("Browser.getWindowForTarget", page=True)["windowId"]
        self.call("Browser.setWindowBounds", windowId=window, bounds={"windowState": state})

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.call("Page.captureScreenshot", page=True)["data"]))

    def close(self):
        try:
            self.call("Browser.close")
        except (PageError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
