#!/usr/bin/env python3
"""The store's includes: the program's other folders reach the store through
db/store.h alone, and the store's low pieces include nothing above them.

usage: store_includes_test.py <desktop/src>
"""
import pathlib
import re
import sys

SOURCES = pathlib.Path(sys.argv[1])
INCLUDE = re.compile(r'^\s*#\s*include\s*"(db/[^"]+)"', re.MULTILINE)
INTERFACE = "db/store.h"
# The pieces everything else in the store stands on, with the store's headers
# each may include: the connection and its lock, and the statements,
# transactions and typed reads over it; the changes to a state, read and
# applied without the store.
LOW_PIECES = {
    "database": {"db/database.h", "db/statement.h"},
    "statement": {"db/database.h", "db/statement.h"},
    "state_changes": {"db/state_changes.h"},
}


def store_includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def faults():
    for path in sorted(SOURCES.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        name = path.relative_to(SOURCES).as_posix()
        included = store_includes(path)
        if not name.startswith("db/"):
            for header in included:
                if header != INTERFACE:
                    yield f"{name} includes {header}: outside the store, include {INTERFACE}"
            continue
        allowed = LOW_PIECES.get(path.stem)
        if allowed is None:
            continue
        for header in included:
            if header not in allowed:
                yield f"{name} includes {header}, above it in the store"


if not (SOURCES / INTERFACE).is_file():
    sys.exit(f"FAIL: no {INTERFACE} under {SOURCES}")
found = list(faults())
for fault in found:
    print("FAIL: " + fault)
sys.exit(1 if found else 0)
