import { afterEach, describe, expect, it } from "vitest";
import { DESKTOP_ACTION_FAILED } from "../values/failure";
import { rejectWith } from "./bridge.fixture";
import { removeBridgeDouble, withBridge, withNoBridge } from "./installedBridge.fixture";
import { invokeCommand } from "./invokeCommand";

afterEach(removeBridgeDouble);

describe("invokeCommand", () => {
  it("gives the command's answer and passes its arguments", async () => {
    const double = withBridge();
    double.answers.window_toggle_maximize = true;
    await expect(invokeCommand("window_toggle_maximize", {})).resolves.toBe(true);
    expect(double.calls).toEqual([{ command: "window_toggle_maximize", args: {} }]);
  });

  it("turns a rejection into an error with the command's text", async () => {
    const double = withBridge();
    double.answers.save_registry = rejectWith("Invalid Catalog");
    await expect(invokeCommand("save_registry", { businessId: "x", catalog: "{}" })).rejects.toThrow("Invalid Catalog");
  });

  it("fails with the default message outside the desktop shell", async () => {
    withNoBridge();
    await expect(invokeCommand("window_close")).rejects.toThrow(DESKTOP_ACTION_FAILED);
  });
});
