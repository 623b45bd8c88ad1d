import { afterEach, describe, expect, it } from "vitest";
import { BACKUP_TOO_LARGE, backupFileText, downloadJson } from "./backupDownload";
import { removeBridgeDouble, withBridge } from "./installedBridge.fixture";

afterEach(removeBridgeDouble);

describe("downloadJson", () => {
  it("offers the document as indented JSON under a name without colons", async () => {
    const double = withBridge();
    double.answers.backup = { format: "quorin-kvt", version: 1 };
    double.answers.save_json_file = "/home/owner/backup.json";
    await expect(downloadJson("backup", "quorin-backup-2025-01-01T10:00.json")).resolves.toBe("/home/owner/backup.json");
    expect(double.calls[1]).toEqual({
      command: "save_json_file",
      args: { filename: "quorin-backup-2025-01-01T10-00.json", content: '{\n  "format": "quorin-kvt",\n  "version": 1\n}' },
    });
  });
});
describe("backupFileText", () => {
  const backup = { format: "quorin-kvt", state: { settings: { name: "Ceylon Cooling ✓" } } };
  const indented = JSON.stringify(backup, null, 2);
  const compact = JSON.stringify(backup);
  const bytes = (text: string) => new TextEncoder().encode(text).length;
  it.each([
    ["indented when that fits the limit", bytes(indented), indented],
    ["compact when only that fits, counted in UTF-8 bytes", bytes(indented) - 1, compact],
    ["compact at exactly its size", bytes(compact), compact],
  ])("is %s", (_name, limit, expected) => {
    expect(backupFileText(backup, limit)).toBe(expected);
  });

  it("refuses a document that would not fit the restore's limit", () => {
    expect(() => backupFileText(backup, bytes(compact) - 1)).toThrow(BACKUP_TOO_LARGE);
  });
});
