#!/usr/bin/env python3
# run_tests.py -- runs the web tests (tests/web/test_*.py) against a built page and prints one closing line,
# "web: N passed, N failed".
import argparse
import os
import sys
import unittest


def main():
    parser = argparse.ArgumentParser(description="Runs the web page's tests in headless Chromium.")
    parser.add_argument("--page", required=True, help="the page's folder (build-web)")
    parser.add_argument("--linux-build", required=True, help="the Linux build folder (its vornazava-capture)")
    parser.add_argument("-k", dest="pattern", help="only the tests whose names hold this text")
    arguments = parser.parse_args()
    os.environ["VZ_WEB_PAGE"] = os.path.abspath(arguments.page)
    os.environ["VZ_LINUX_BUILD"] = os.path.abspath(arguments.linux_build)
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    loader = unittest.TestLoader()
    if arguments.pattern:
        loader.testNamePatterns = ["*%s*" % arguments.pattern]
    suite = loader.discover(here, pattern="test_*.py", top_level_dir=here)
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    skipped = len(result.skipped)
    passed = result.testsRun - failed - skipped
    line = "web: %d passed, %d failed" % (passed, failed)
    print(line + (", %d skipped" % skipped if skipped else ""), flush=True)
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
