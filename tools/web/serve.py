#!/usr/bin/env python3
# serve.py -- serves the page's folder on 127.0.0.1 at a free port, says the address to open, stops on Ctrl+C.
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the page's files, .wasm as application/wasm, which browsers need to compile it as it streams."""

    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        print("Open http://127.0.0.1:%d/index.html (Ctrl+C stops)" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
