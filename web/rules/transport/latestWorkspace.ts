import { forwarded } from "./forwardedPath";
import { heldWorkspace, isHeldWorkspace, type HeldWorkspace } from "./heldWorkspace";

/** The workspace the native side reads now, held from then on. */
export async function readWorkspace(): Promise<HeldWorkspace> {
  const read = await forwarded("workspace", null);
  if (!isHeldWorkspace(read)) throw new Error("Invalid workspace state");
  return read;
}

/**
 * The workspace as stored: the one the client holds, which every write
 * through it keeps current, else the one the native side reads. Callers
 * copy it before changing anything.
 */
export async function latestWorkspace<T = HeldWorkspace>(): Promise<T> {
  return (heldWorkspace() ?? (await readWorkspace())) as T;
}
