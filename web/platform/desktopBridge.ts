/** The object the desktop shell puts into the page to carry commands to the native side. */
export type DesktopBridge = {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
};

/** The desktop shell's bridge, or undefined when the page runs in an ordinary browser. */
export function desktopBridge(): DesktopBridge | undefined {
  if (typeof window === "undefined") return undefined;
  return (window as { __QUORIN_IPC__?: DesktopBridge }).__QUORIN_IPC__;
}

/** Whether the interface runs inside the desktop shell. */
export function inDesktopShell(): boolean {
  return desktopBridge() !== undefined;
}
