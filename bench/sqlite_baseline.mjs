// The baseline of the store benchmarks: the same state text written into one
// row of a WAL database, timed inside Python's sqlite3 (median of `runs`; every
// other run adds a space so that each write really changes the row).
import { execFileSync } from "node:child_process";
import { join } from "node:path";

export function sqliteWriteMs(folder, textFile, runs = 5) {
  const script = `
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1]); db.execute("PRAGMA journal_mode=WAL")
db.execute("CREATE TABLE IF NOT EXISTS businesses(id TEXT PRIMARY KEY, state TEXT)")
db.execute("INSERT OR REPLACE INTO businesses VALUES('b', '')"); db.commit()
text = open(sys.argv[2], encoding="utf-8").read()
times = []
for run in range(${runs}):
    started = time.perf_counter()
    with db: db.execute("UPDATE businesses SET state = ? WHERE id = 'b'", (text + " " * (run % 2),))
    times.append((time.perf_counter() - started) * 1000)
times.sort(); print(times[len(times) // 2])`;
  return Number(execFileSync("python3", ["-c", script, join(folder, "baseline.sqlite"), textFile]).toString().trim());
}
