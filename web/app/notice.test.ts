import { describe, expect, it } from "vitest";
import { expireNotice, nextNotice, NO_NOTICE } from "./notice";

describe("expireNotice", () => {
  const first = nextNotice(NO_NOTICE, "PDF Saved");
  it.each([
    ["clears the notice whose time is up", first, first.stamp, ""],
    ["keeps a later notice when the earlier one's time is up", nextNotice(first, "Workspace Backup Saved"), first.stamp, "Workspace Backup Saved"],
    ["keeps a later notice of the same text", nextNotice(first, "PDF Saved"), first.stamp, "PDF Saved"],
  ])("%s", (_name, held, stamp, text) => {
    expect(expireNotice(held, stamp).text).toBe(text);
  });
});
