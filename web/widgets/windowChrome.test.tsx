// @vitest-environment jsdom
import { render, screen, fireEvent } from "@testing-library/react";
import { WindowControls } from "./WindowControls";
import { titleBarHandlers } from "../platform/windowCommands";

type Bridge = { invoke: ReturnType<typeof vi.fn> };
const host = window as { __QUORIN_IPC__?: Bridge };

function installBridge(answer: Promise<unknown> = Promise.resolve(null)): Bridge {
  const bridge = { invoke: vi.fn(() => answer) };
  host.__QUORIN_IPC__ = bridge;
  return bridge;
}

function TitleBar() {
  return (
    <header data-testid="bar" {...titleBarHandlers}>
      <span>Workspace / Overview</span>
      <button type="button">Guide</button>
      <div role="button" tabIndex={0}>
        <b>Switch</b>
      </div>
      <input aria-label="Search" />
      <a>Plain link</a>
    </header>
  );
}

afterEach(() => {
  delete host.__QUORIN_IPC__;
});

describe("title bar", () => {
  it.each([
    ["the breadcrumb, left button", "Workspace / Overview", 0, ["window_start_drag"]],
    ["the breadcrumb, right button", "Workspace / Overview", 2, []],
    ["a top-bar button", "Guide", 0, []],
    ["inside an element with the button role", "Switch", 0, []],
    ["an anchor without an address", "Plain link", 0, []],
  ])("mouse-down on %s sends %j", (_case, text, button, commands) => {
    const bridge = installBridge();
    render(<TitleBar />);
    fireEvent.mouseDown(screen.getByText(text), { button });
    expect(bridge.invoke.mock.calls.map(([command]) => command)).toEqual(commands);
  });

  it("does nothing to the window on an input", () => {
    const bridge = installBridge();
    render(<TitleBar />);
    fireEvent.mouseDown(screen.getByRole("textbox"), { button: 0 });
    fireEvent.doubleClick(screen.getByRole("textbox"));
    expect(bridge.invoke).not.toHaveBeenCalled();
  });

  it("toggles maximize on a double click and ignores a failed command", async () => {
    const bridge = installBridge(Promise.reject(new Error("Window is gone")));
    render(<TitleBar />);
    fireEvent.doubleClick(screen.getByText("Workspace / Overview"));
    fireEvent.doubleClick(screen.getByText("Guide"));
    expect(bridge.invoke.mock.calls).toEqual([["window_toggle_maximize", {}]]);
    await Promise.resolve();
  });

  it("sends nothing outside the desktop shell", () => {
    render(<TitleBar />);
    expect(() => fireEvent.mouseDown(screen.getByText("Workspace / Overview"), { button: 0 })).not.toThrow();
    expect(() => fireEvent.doubleClick(screen.getByText("Workspace / Overview"))).not.toThrow();
  });
});

describe("WindowControls", () => {
  it("draws nothing outside the desktop shell", () => {
    const { container } = render(<WindowControls />);
    expect(container.innerHTML).toBe("");
  });

  it("draws the three buttons in order and sends their commands", () => {
    const bridge = installBridge();
    render(<WindowControls className=" auth-controls " />);
    const group = screen.getByRole("group", { name: "Window controls" });
    expect(group.className).toBe("window-controls auth-controls");
    const buttons = screen.getAllByRole("button");
    expect(buttons.map((button) => [button.getAttribute("aria-label"), button.title, button.className])).toEqual([
      ["Minimize", "Minimize", "window-ctrl-btn"],
      ["Maximize", "Maximize / Restore", "window-ctrl-btn"],
      ["Close", "Close", "window-ctrl-btn window-ctrl-close"],
    ]);
    buttons.forEach((button) => fireEvent.click(button));
    expect(bridge.invoke.mock.calls.map(([command]) => command)).toEqual([
      "window_minimize",
      "window_toggle_maximize",
      "window_close",
    ]);
  });
});
