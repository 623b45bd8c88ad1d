#!/usr/bin/env python3
"""The store's includes check, run on small source trees that each break one
of its rules, or none.

usage: store_includes_rules_test.py
"""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from store_includes_test import faults  # noqa: E402


def include(*headers):
    return "".join(f'#include "{header}"\n' for header in headers)


STORE = {"db/store.h": include("base/result.h")}

# Each case: its name, the files of the tree beside a store face that
# includes nothing of the store, and the one fault the check must find
# (None when the tree keeps every rule).
CASES = [
    ("a tree that keeps every rule", {
        "db/accounts.h": include("db/store.h"),
        "db/accounts.cpp": include("db/accounts.h", "db/database.h"),
        "db/database.h": "",
        "db/database.cpp": include("db/database.h", "db/store.h"),
        "main/route.cpp": include("db/store.h", "base/result.h"),
    }, None),
    ("an include of a header the folder does not list is no piece", {
        "db/stored_state.cpp": include("db/stored_state.h", "db/workspace_shape_table.h"),
        "db/stored_state.h": include("db/store.h"),
    }, None),
    ("another folder includes an inner header", {
        "db/flags.h": "",
        "main/route.cpp": include("db/store.h", "db/flags.h"),
    }, "main/route.cpp includes db/flags.h"),
    ("a nested folder outside the store includes an inner header", {
        "db/flags.h": "",
        "shell/pages/page.h": include("db/flags.h"),
    }, "shell/pages/page.h includes db/flags.h"),
    ("the face includes an inner header", {
        "db/store.h": include("db/accounts.h"),
        "db/accounts.h": "",
    }, "db/store.h includes db/accounts.h"),
    ("two pieces include each other through their sources", {
        "db/accounts.h": include("db/store.h"),
        "db/accounts.cpp": include("db/accounts.h", "db/workspace_text.h"),
        "db/workspace_text.h": "",
        "db/workspace_text.cpp": include("db/workspace_text.h", "db/accounts.h"),
    }, "pieces accounts, workspace_text include each other in a loop: accounts -> workspace_text -> accounts"),
    ("three pieces include each other through headers and sources", {
        "db/business_rows.h": include("db/state_log.h"),
        "db/state_log.h": "",
        "db/state_log.cpp": include("db/workspace_state.h"),
        "db/workspace_state.h": "",
        "db/workspace_state.cpp": include("db/business_rows.h"),
    }, "pieces business_rows, state_log, workspace_state include each other in a loop: "
       "business_rows -> state_log -> workspace_state -> business_rows"),
    ("a low piece includes a piece above it", {
        "db/statement.h": include("db/database.h", "db/accounts.h"),
        "db/database.h": "",
        "db/accounts.h": "",
    }, "db/statement.h includes db/accounts.h, above it in the store"),
]


def tree_faults(files, with_store=True):
    with tempfile.TemporaryDirectory() as folder:
        sources = pathlib.Path(folder)
        for name, text in {**(STORE if with_store else {}), **files}.items():
            (sources / name).parent.mkdir(parents=True, exist_ok=True)
            (sources / name).write_text(text, encoding="utf-8")
        return faults(sources)


def main():
    failed = []
    for name, files, expected in CASES:
        found = tree_faults(files)
        if expected is None and found:
            failed.append(f"{name}: found {found}")
        if expected is not None and not (len(found) == 1 and expected in found[0]):
            failed.append(f"{name}: wanted one fault naming '{expected}', found {found}")
    if not tree_faults({"main/route.cpp": include("db/store.h")}, with_store=False):
        failed.append("a tree without the face: found no fault")
    for failure in failed:
        print("FAIL: " + failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
