// One queue for every write of the interface: each write starts only after
// the previous one has finished, so it reads the state that one committed
// instead of overwriting it with an older copy.
let tail: Promise<unknown> = Promise.resolve();
let unfinished = 0;

/** Runs a write after every write queued before it; a failed write does not hold up the next. */
export function enqueueWrite<T>(write: () => Promise<T>): Promise<T> {
  unfinished += 1;
  const run = tail.then(write, write);
  tail = run.then(finished, finished);
  return run;
}

function finished(): void {
  unfinished -= 1;
}

/** Whether a write is running or waiting to run. */
export function writesUnfinished(): boolean {
  return unfinished > 0;
}
