// The settings draft's hold on an update install: while the draft holds changes the owner has not agreed to lose,
// the native side starts no installer, which would end the program over them. Closing the window does not ask.
import { useCallback, useEffect, useRef, useState } from "react";
import { sameJson } from "../rules/values/canonicalJson";
import type { JsonRecord } from "../rules/values/json";
import { backend } from "../widgets/backend";
import { isDraftDirty } from "./settingsDraft";

// A failed report leaves the flag as it was; nothing is shown.
const reportSettingsDraft = (dirty: boolean) => backend().reportDraft("settings-draft", dirty);

/** Whether the draft holds changes that are neither saved nor the ones the owner agreed to lose. */
export function holdsDraft(draft: JsonRecord, saved: unknown, accepted: JsonRecord | null): boolean {
  return isDraftDirty(draft, saved) && !(accepted !== null && sameJson(draft, accepted));
}

/** Reports the draft's hold as it changes; `accept` agrees to lose the draft as it stands, once the native side knows. */
export function useSettingsDraftHold(draft: JsonRecord, saved: unknown): { accept: () => Promise<void> } {
  const [accepted, setAccepted] = useState<JsonRecord | null>(null);
  const draftRef = useRef(draft);
  draftRef.current = draft;
  const held = holdsDraft(draft, saved, accepted);

  useEffect(() => {
    void reportSettingsDraft(held);
  }, [held]);

  const accept = useCallback(async () => {
    setAccepted(draftRef.current);
    await reportSettingsDraft(false);
  }, []);
  return { accept };
}
