// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { NOT_A_WORKSPACE_BACKUP } from "./restoreFile";
import { useRestore } from "./useRestore";

describe("a backup-folder copy offered for a restore", () => {
  it("without the workspace's settings is refused with the backup message, and no question is asked", () => {
    const hook = renderHook(() => useRestore({ notify: () => undefined, restored: () => undefined }));
    const copy = { format: "quorin-kvt", version: 1, state: { schema: 1 } };
    act(() => expect(() => hook.result.current.offer(copy, "quorin-b1-x.json")).toThrow(NOT_A_WORKSPACE_BACKUP));
    expect(hook.result.current.candidate).toBeNull();
  });
});
