// @vitest-environment jsdom
import { render, waitFor } from "@testing-library/react";
import { useUnsavedChangesGuard } from "./useUnsavedChangesGuard";

function Editor({ dirty }: { dirty: boolean }) {
  useUnsavedChangesGuard(dirty);
  return null;
}

function leavePrevented(): boolean {
  const event = new Event("beforeunload", { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
}

describe("useUnsavedChangesGuard", () => {
  const reported: unknown[] = [];
  beforeEach(() => {
    (window as { __QUORIN_IPC__?: unknown }).__QUORIN_IPC__ = {
      invoke: async (_command: string, args: { path: string; body: { dirty: boolean } }) => {
        reported.push(args.body.dirty);
        return { ok: true };
      },
    };
  });
  afterEach(() => {
    delete (window as { __QUORIN_IPC__?: unknown }).__QUORIN_IPC__;
  });

  it("holds the page only while dirty and clears the flag when the editor goes away", async () => {
    const editor = render(<Editor dirty={false} />);
    expect(leavePrevented()).toBe(false);
    editor.rerender(<Editor dirty />);
    expect(leavePrevented()).toBe(true);
    await waitFor(() => expect(reported.at(-1)).toBe(true));
    editor.rerender(<Editor dirty={false} />);
    expect(leavePrevented()).toBe(false);
    await waitFor(() => expect(reported.at(-1)).toBe(false));
    editor.rerender(<Editor dirty />);
    await waitFor(() => expect(reported.at(-1)).toBe(true));
    editor.unmount();
    expect(leavePrevented()).toBe(false);
    await waitFor(() => expect(reported.at(-1)).toBe(false));
  });
});
