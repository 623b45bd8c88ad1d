// @vitest-environment jsdom
import { act, renderHook, waitFor } from "@testing-library/react";
import { installFakeBridge, type FakeBridge } from "../platform/fakeBridge.fixture";
import { holdsDraft, useSettingsDraftHold } from "./useSettingsDraftHold";

const SAVED = { name: "Lanka Cool", currency: "LKR" };
const EDITED = { name: "Lanka Cool Services", currency: "LKR" };

describe("holdsDraft", () => {
  it.each([
    ["a saved draft", SAVED, null, false],
    ["an edited draft", EDITED, null, true],
    ["an edited draft the owner agreed to lose", EDITED, { currency: "LKR", name: "Lanka Cool Services" }, false],
    ["a draft edited again after that", { ...EDITED, currency: "USD" }, EDITED, true],
    ["a draft saved after that", SAVED, EDITED, false],
  ])("%s: %s", (_, draft, accepted, held) => {
    expect(holdsDraft(draft, SAVED, accepted)).toBe(held);
  });
});

describe("the settings draft's hold", () => {
  let bridge: FakeBridge | null = null;
  afterEach(() => bridge?.remove());

  it("follows the draft, and is lowered before `accept` ends, until the draft changes again", async () => {
    bridge = installFakeBridge({ "settings-draft": { ok: true } });
    const reported = () => bridge?.calls.map((call) => (call.body as { dirty: boolean }).dirty);
    const { result, rerender } = renderHook(({ draft }) => useSettingsDraftHold(draft, SAVED), { initialProps: { draft: EDITED } });
    await waitFor(() => expect(reported()?.at(-1)).toBe(true));
    await act(() => result.current.accept());
    expect(reported()?.at(-1)).toBe(false);
    rerender({ draft: { ...EDITED, currency: "USD" } });
    await waitFor(() => expect(reported()?.at(-1)).toBe(true));
  });
});
