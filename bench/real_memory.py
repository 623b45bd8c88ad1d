#!/usr/bin/env python3
"""Memory of the real program (PSS of the program and its web processes,
under Xvfb): at its sign-in screen; with a workspace of 10,000 work orders
open, started again and unlocked as its owner would open it; and once a first
save through an editor has been stored. The growth is given beside the
state's size: beyond the sign-in screen, and beyond the same journey with a
workspace of 100 work orders, measured in the same run, which is what the
signed-in screens take whatever the workspace holds. Each figure is read
once the memory has settled (the web engine's collector frees what a step
left behind within seconds), and also 3 s after the step. The program is the
automated test build, driven through its own window as the real journey
drives it.

usage: real_memory.py <build folder>
"""
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from real_program import REPOSITORY, end_program, program_tree, store_state, write_synthetic_state  # noqa: E402
from journey import (Journey, save_a_new_service, set_the_master_password, sign_up_with_email,  # noqa: E402
                     start_on_the_sign_in_screen, unlock_with_the_master_password_alone)
from program import Run  # noqa: E402

ORDER_COUNT = 10_000
# The workspace of the baseline journey: the signed-in screens with little in them.
SMALL_ORDER_COUNT = 100
FIRST_READING_SECONDS = 3.0
# Settled: five readings a second apart within a megabyte of each other.
SETTLED_READINGS = 5
SETTLED_SPREAD_MB = 1.0
SETTLED_LIMIT_SECONDS = 60
GOAL_AT_SIGN_IN_MB = 250
BENCH_SERVICE = {"name": "Memory Bench Service", "fee": "1000", "minutes": "30"}


def pss_now(run):
    """The PSS of the program's processes: their total, and each by name."""
    by_process = {}
    for pid in program_tree(run):
        try:
            with open(f"/proc/{pid}/comm") as name, open(f"/proc/{pid}/smaps_rollup") as rollup:
                kib = next(int(line.split()[1]) for line in rollup if line.startswith("Pss:"))
                label = f"{name.read().strip()} {pid}"
        except (OSError, StopIteration):
            continue
        by_process[label] = kib / 1024
    return sum(by_process.values()), by_process


def pss_mb(run):
    """The program's memory 3 s after a step, and once settled (or after
    SETTLED_LIMIT_SECONDS, whichever comes first): each a total and its processes."""
    time.sleep(FIRST_READING_SECONDS)
    first = pss_now(run)
    readings = [first]
    deadline = time.monotonic() + SETTLED_LIMIT_SECONDS
    while time.monotonic() < deadline:
        recent = [total for total, _ in readings[-SETTLED_READINGS:]]
        if len(recent) == SETTLED_READINGS and max(recent) - min(recent) <= SETTLED_SPREAD_MB:
            break
        time.sleep(1)
        readings.append(pss_now(run))
    return {"first": first, "settled": readings[-1]}


def breakdown(by_process):
    return ", ".join(f"{name.split()[0]} {mb:.0f}" for name, mb in sorted(by_process.items(), key=lambda item: -item[1]))


def journey_memory(build, scratch, order_count):
    """The program's memory along the journey with a workspace of that many
    work orders: at sign-in, opened, and after a first save; with the state's size."""
    state_text = write_synthetic_state(Path(scratch) / f"state-{order_count}.json", order_count)
    run = Run(build, Path(scratch) / f"shots-{order_count}")
    try:
        journey = Journey(run)
        start_on_the_sign_in_screen(journey)
        at_sign_in = pss_mb(run)
        sign_up_with_email(journey)
        set_the_master_password(journey)
        store_state(journey.page, state_text)
        end_program(run)
        unlock_with_the_master_password_alone(journey, seconds=120)
        opened = pss_mb(run)
        save_a_new_service(journey, BENCH_SERVICE)
        saved = pss_mb(run)
    finally:
        run.close()
    return {"sign-in": at_sign_in, "open": opened, "open after its first save": saved,
            "state_mb": len(state_text.encode()) / 1e6}


def main():
    build = REPOSITORY / (sys.argv[1] if len(sys.argv) > 1 else "build")
    with tempfile.TemporaryDirectory() as scratch:
        small = journey_memory(build, scratch, SMALL_ORDER_COUNT)
        large = journey_memory(build, scratch, ORDER_COUNT)
    at_sign_in, sign_in_processes = large["sign-in"]["settled"]
    state_mb = large["state_mb"]
    print(f"memory at the sign-in screen: {at_sign_in:.0f} MB "
          f"(ratio to the {GOAL_AT_SIGN_IN_MB} MB goal: {at_sign_in / GOAL_AT_SIGN_IN_MB:.2f}x; "
          f"3 s after the page showed: {large['sign-in']['first'][0]:.0f} MB): {breakdown(sign_in_processes)}")
    for stage in ("open", "open after its first save"):
        total, processes = large[stage]["settled"]
        beyond = total - at_sign_in
        small_beyond = small[stage]["settled"][0] - small["sign-in"]["settled"][0]
        workspace = beyond - small_beyond
        first_beyond = large[stage]["first"][0] - large["sign-in"]["first"][0]
        print(f"memory with {ORDER_COUNT:,} work orders {stage}: {total:.0f} MB; "
              f"{beyond:.0f} MB beyond sign-in for a {state_mb:.1f} MB state "
              f"(ratio {beyond / state_mb:.2f}x the state; goal 2x): {breakdown(processes)}")
        print(f"  3 s after the step: {large[stage]['first'][0]:.0f} MB; "
              f"{first_beyond:.0f} MB beyond sign-in (ratio {first_beyond / state_mb:.2f}x the state): "
              f"{breakdown(large[stage]['first'][1])}")
        print(f"  of which the same screens take with {SMALL_ORDER_COUNT} work orders: {small_beyond:.0f} MB; "
              f"the workspace itself: {workspace:.0f} MB (ratio {workspace / state_mb:.2f}x the state)")


if __name__ == "__main__":
    main()
