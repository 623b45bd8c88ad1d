#!/usr/bin/env python3
"""The store's includes: the program's other folders reach the store through
db/store.h alone, which declares what they call and includes no other header
of the store; the store's pieces include each other without a loop; and its
low pieces include nothing above them.

A piece is a name of the store's folder with its header and its source
(accounts.h and accounts.cpp): a piece includes another when any of its files
includes the other's header. Every file of the folder is read, as it lists.

usage: store_includes_test.py <desktop/src>
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(db/[^"]+)"', re.MULTILINE)
INTERFACE = "db/store.h"
# The pieces everything else in the store stands on, with the store's headers
# each may include: the connection and its lock, and the statements,
# transactions and typed reads over it; the changes to a state, read and
# applied without the store. The face, which includes none of the others,
# declares what they share with the program.
LOW_PIECES = {
    "database": {"db/database.h", INTERFACE},
    "statement": {"db/database.h", "db/statement.h", INTERFACE},
    "state_changes": {"db/state_changes.h", INTERFACE},
}


def store_includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8"))


def outside_faults(sources):
    for path in sorted(sources.rglob("*")):
        if not path.is_file() or path.suffix not in (".h", ".cpp"):
            continue
        name = path.relative_to(sources).as_posix()
        if name.startswith("db/"):
            continue
        for header in store_includes(path):
            if header != INTERFACE:
                yield f"{name} includes {header}: outside the store, include {INTERFACE}"


def piece_includes(store):
    """Each piece of the store with the other pieces it includes."""
    headers = {f"db/{path.name}": path.stem for path in store.iterdir() if path.suffix == ".h"}
    pieces = {}
    for path in sorted(store.iterdir()):
        if not path.is_file():
            continue
        included = pieces.setdefault(path.stem, set())
        for header in store_includes(path):
            piece = headers.get(header)
            if piece is not None and piece != path.stem:
                included.add(piece)
    return pieces


def reached(pieces, start):
    """Every piece the start includes, itself or through others."""
    found = set()
    waiting = [start]
    while waiting:
        for piece in pieces.get(waiting.pop(), ()):
            if piece not in found:
                found.add(piece)
                waiting.append(piece)
    return found


def route_round(pieces, loop):
    """The shortest route from the loop's first piece back to it, inside the
    loop, which holds one since every piece of it reaches every other."""
    first = min(loop)
    came_from = {}
    waiting = [first]
    while waiting:
        piece = waiting.pop(0)
        for following in sorted(pieces.get(piece, ())):
            if following == first:
                route = [first]
                while piece != first:
                    route.insert(1, piece)
                    piece = came_from[piece]
                return route + [first]
            if following in loop and following not in came_from:
                came_from[following] = piece
                waiting.append(following)


def loops(pieces):
    """Each set of pieces that include each other, with one route round it."""
    reach = {piece: reached(pieces, piece) for piece in pieces}
    found = []
    for piece in sorted(pieces):
        loop = {other for other in reach[piece] if piece in reach.get(other, ())}
        if loop and min(loop) == piece:
            found.append((sorted(loop), route_round(pieces, loop)))
    return found


def store_faults(sources):
    store = sources / "db"
    for path in sorted(store.iterdir()):
        if not path.is_file():
            continue
        name = path.relative_to(sources).as_posix()
        included = store_includes(path)
        if name == INTERFACE:
            for header in included:
                yield f"{name} includes {header}: the store's face declares what it gives, re-exporting nothing"
            continue
        allowed = LOW_PIECES.get(path.stem)
        if allowed is None:
            continue
        for header in included:
            if header not in allowed:
                yield f"{name} includes {header}, above it in the store"
    for loop, route in loops(piece_includes(store)):
        yield f"the store's pieces {', '.join(loop)} include each other in a loop: " + " -> ".join(route)


def faults(sources):
    if not (sources / INTERFACE).is_file():
        return [f"no {INTERFACE} under {sources}"]
    return list(outside_faults(sources)) + list(store_faults(sources))


if __name__ == "__main__":
    found = faults(pathlib.Path(sys.argv[1]))
    for fault in found:
        print("FAIL: " + fault)
    sys.exit(1 if found else 0)
