#!/usr/bin/env python3
"""The owner's main road through the real program, driven by WebKitWebDriver
through its own window under a private X server, on a fresh data folder, with
the fake portal on loopback. Each step prints PASS or FAIL and leaves a
screenshot under test-output/screenshots/real/; the run stops at the first
failing step (the later ones build on it). Exits non-zero when a step failed.

    python3 e2e/real/run.py [BUILD]     (BUILD: the native build folder, "build")
"""
import shutil
import sys
import time
import traceback
from pathlib import Path

from journey import Journey
from road import STEPS
from program import Run

REPOSITORY = Path(__file__).resolve().parents[2]


def main():
    build = REPOSITORY / (sys.argv[1] if len(sys.argv) > 1 else "build")
    screenshots = REPOSITORY / "test-output/screenshots/real"
    shutil.rmtree(screenshots, ignore_errors=True)
    screenshots.mkdir(parents=True)
    run = Run(build, screenshots)
    journey = Journey(run)
    passed = failed = 0
    try:
        for step in STEPS:
            started = time.monotonic()
            try:
                step(journey)
            except Exception:  # noqa: BLE001 - every failure is reported as the step's
                failed += 1
                print(f"FAIL {step.__doc__.strip()}")
                print("     " + traceback.format_exc().replace("\n", "\n     "))
                journey.shot("failed")
                break
            passed += 1
            print(f"PASS {step.__doc__.strip()} ({time.monotonic() - started:.1f} s)", flush=True)
    finally:
        run.close()
    print(f"Screenshots: {screenshots}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
