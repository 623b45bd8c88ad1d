import { describe, expect, it } from "vitest";
import { DESKTOP_ACTION_FAILED } from "../values/failure";
import { toError } from "./bridgeCall";

describe("toError", () => {
  const error = new Error("kept");
  it.each([
    ["an error", error, "kept"],
    ["a text, trimmed", "  Database lock poisoned  ", "Database lock poisoned"],
    ["an object's message", { message: "Please sign in" }, "Please sign in"],
    ["a text of spaces", "   ", DESKTOP_ACTION_FAILED],
    ["nothing", null, DESKTOP_ACTION_FAILED],
    ["an object without a text message", { message: 3 }, DESKTOP_ACTION_FAILED],
  ])("%s", (_name, rejection, message) => {
    expect(toError(rejection).message).toBe(message);
  });

  it("returns an error value unchanged", () => {
    expect(toError(error)).toBe(error);
  });
});
