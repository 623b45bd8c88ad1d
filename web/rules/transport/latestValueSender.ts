// Reports a value to the native side so that the value it ends up holding is
// always the latest one asked for. Two calls in flight at once could be carried
// out in either order and leave an older value behind, so only one is sent at
// a time; values asked for meanwhile collapse into the latest, sent next.

export type SendValue<T> = (value: T) => Promise<unknown>;

/** A reporter of `T` values through `send`; a value the native side already holds is not sent again. */
export function latestValueSender<T>(send: SendValue<T>): (value: T) => Promise<void> {
  let wanted: { value: T } | null = null;
  // The value the native side holds as far as the answers tell; unknown at first and after a failure.
  let held: { value: T } | null = null;
  let running: Promise<void> | null = null;

  const isHeld = (value: T) => held !== null && Object.is(held.value, value);

  // Started only with a value to send, so it ends after an answer: its last
  // look at `wanted` and the clearing of `running` happen in one step, and a
  // value asked for after that look starts a drain of its own.
  async function drain(): Promise<void> {
    while (wanted && !isHeld(wanted.value)) {
      const { value } = wanted;
      try {
        await send(value);
        held = { value };
      } catch {
        held = null;
        // Only a newer value is worth another call; the same one would fail again.
        if (wanted && Object.is(wanted.value, value)) break;
      }
    }
    running = null;
  }

  return (value: T) => {
    wanted = { value };
    if (!running && !isHeld(value)) running = drain();
    return running ?? Promise.resolve();
  };
}
