// @vitest-environment jsdom
import { act, renderHook, waitFor } from "@testing-library/react";
import { bridgeDouble } from "../rules/transport/bridge.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import type { Workspace } from "../rules/state/workspace";
import { fixtureWorkspace } from "../rules/workspace/workspace.fixture";
import { FINISH_CURRENT_SAVE } from "../widgets/useSaveTurn";
import { usePeopleCommit } from "./usePeopleCommit";

const state = fixtureWorkspace();
const workspace = { id: "biz", email: "hello@coolair.lk", owner: "Owner Name", version: "1.0.0", state, guideSeen: true } as unknown as Workspace;
const page = window as { __QUORIN_IPC__?: unknown };

afterEach(() => {
  delete page.__QUORIN_IPC__;
  dropHeldWorkspace();
});

describe("a people page's save", () => {
  it("refuses a second save while one runs, sending nothing for it, and takes the next once the first has settled", async () => {
    const double = bridgeDouble(state);
    let answer: () => void = () => undefined;
    const held = new Promise<void>((resolve) => (answer = resolve));
    const sent = () => double.calls.filter((call) => call.command === "save_people_catalog").length;
    page.__QUORIN_IPC__ = {
      invoke: async (command: string, args?: Record<string, unknown>) => {
        if (command === "save_people_catalog" && sent() === 0) {
          const stored = double.invoke(command, args);
          await held;
          return stored;
        }
        return double.invoke(command, args);
      },
    };
    dropHeldWorkspace();
    const applied: Workspace[] = [];
    const { result } = renderHook(() => usePeopleCommit(workspace, (next) => applied.push(next)));

    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.commit({ attendanceStandardMinutes: 480 });
    });
    await waitFor(() => expect(sent()).toBe(1));
    await act(() => expect(result.current.commit({ attendanceStandardMinutes: 420 })).rejects.toThrow(FINISH_CURRENT_SAVE));
    expect(sent()).toBe(1);

    answer();
    await act(() => first);
    expect(applied).toHaveLength(1);
    await act(() => result.current.commit({ attendanceStandardMinutes: 420 }));
    expect(sent()).toBe(2);
  });
});
