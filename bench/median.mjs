// The middle of a set of timings: steadier than the mean on a busy machine.
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/**
 * The median time in milliseconds of `runs` timed calls of `work`, after
 * `warmupRuns` untimed ones that let the engine compile it. Each call is given
 * its own number, the warm-up calls first, so that work can take a fresh input.
 */
export function medianTime(work, warmupRuns, runs) {
  for (let run = 0; run < warmupRuns; run += 1) work(run);
  const times = [];
  for (let run = warmupRuns; run < warmupRuns + runs; run += 1) {
    const start = performance.now();
    work(run);
    times.push(performance.now() - start);
  }
  return median(times);
}

/** The same for work that gives a promise: each call is awaited before the next starts. */
export async function medianTimeAsync(work, warmupRuns, runs) {
  for (let run = 0; run < warmupRuns; run += 1) await work(run);
  const times = [];
  for (let run = warmupRuns; run < warmupRuns + runs; run += 1) {
    const start = performance.now();
    await work(run);
    times.push(performance.now() - start);
  }
  return median(times);
}
