// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import type { JsonRecord } from "../rules/values/json";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { useSettingsDraft } from "./useSettingsDraft";

const OPENED = { name: "Lanka Cool", currency: "LKR", language: "en" };
const ANOTHER_WINDOWS = { ...OPENED, currency: "USD" };

let bridge: FakeBridge | null = null;
beforeEach(() => {
  bridge = installFakeBridge({ "settings-draft": { ok: true } });
});
afterEach(() => bridge?.remove());

function draftOn(stored: JsonRecord) {
  const hook = renderHook(({ settings }) => useSettingsDraft(settings, "owner@coolair.lk"), { initialProps: { settings: stored } });
  act(() => hook.result.current.restart(stored));
  return hook;
}

describe("the settings draft when another window stores settings", () => {
  it.each<[string, JsonRecord | null, JsonRecord, JsonRecord]>([
    ["an unedited draft follows the stored settings", null, ANOTHER_WINDOWS, ANOTHER_WINDOWS],
    ["an edited draft keeps the owner's edits and the settings it opened on", { ...OPENED, name: "Lanka Cool Services" }, { ...OPENED, name: "Lanka Cool Services" }, OPENED],
  ])("%s", (_name, edit, draft, opened) => {
    const { result, rerender } = draftOn(OPENED);
    if (edit) act(() => result.current.setDraft(edit));
    rerender({ settings: ANOTHER_WINDOWS });
    expect(result.current.draft).toEqual(draft);
    expect(result.current.opened).toEqual(opened);
  });

  it("takes a preference stored meanwhile into both the draft and what it opened on, keeping the owner's edits", () => {
    const { result } = draftOn(OPENED);
    act(() => result.current.setDraft({ ...OPENED, name: "Lanka Cool Services" }));
    act(() => result.current.takeStored("zoom", 120));
    expect(result.current.draft).toEqual({ ...OPENED, name: "Lanka Cool Services", zoom: 120 });
    expect(result.current.opened).toEqual({ ...OPENED, zoom: 120 });
    expect(document.documentElement.style.getPropertyValue("--scale")).toBe("1.2");
  });
});
