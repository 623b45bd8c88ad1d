// An editor is dirty while its form differs from the form as last loaded
// (opened or saved). Forms are compared by their canonical JSON text, so a
// record that comes back from the native side with its keys sorted is still
// the same form.
import { canonicalJson } from "../../rules/values/canonicalJson";

/** The text an editor keeps of its form when it loads it. */
export function formSnapshot(form: unknown): string {
  return canonicalJson(form);
}

/** Whether the form holds changes beyond the snapshot taken when it was loaded. */
export function isFormDirty(form: unknown, loaded: string): boolean {
  return canonicalJson(form) !== loaded;
}
