// The middle of a set of timings: steadier than the mean on a busy machine.
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
