import { NOT_A_WORKSPACE_BACKUP, RESTORE_TOO_LARGE, backupBusinessName, checkRestoreSize, parseRestoreFile, restoreCandidate } from "./restoreFile";

const encoded = (text: string) => new TextEncoder().encode(text);

const backup = (changes: Record<string, unknown> = {}) =>
  JSON.stringify({ format: "quorin-kvt", version: 1, state: { schema: 1, settings: { name: "Ceylon Cooling" } }, ...changes });

describe("restore file", () => {
  it.each([
    ["120 MiB exactly", 120 * 1024 * 1024, ""],
    ["one byte over 120 MiB", 120 * 1024 * 1024 + 1, RESTORE_TOO_LARGE],
    ["130 MB", 130_000_000, RESTORE_TOO_LARGE],
  ])("of %s", (_name, size, message) => {
    const check = () => checkRestoreSize(size);
    if (message) expect(check).toThrow(message);
    else expect(check).not.toThrow();
  });

  it.each([
    ["another format", backup({ format: "other" })],
    ["version 2", backup({ version: 2 })],
    ["a state of schema 2", backup({ state: { schema: 2, settings: { name: "A" } } })],
    ["a business name that is not text", backup({ state: { schema: 1, settings: { name: 7 } } })],
    ["no settings", backup({ state: { schema: 1 } })],
    ["a list", "[]"],
    ["null", "null"],
  ])("refuses %s, chosen as a file or kept in the backup folder", (_name, text) => {
    expect(() => parseRestoreFile(encoded(text), "x.json")).toThrow(NOT_A_WORKSPACE_BACKUP);
    expect(() => restoreCandidate(JSON.parse(text), "quorin-b1-x.json")).toThrow(NOT_A_WORKSPACE_BACKUP);
  });

  // The backup folder's listing refuses such bytes too: no restore takes them from a file either.
  it.each([
    ["text that is not JSON", encoded("{oops")],
    ["an empty file", encoded("")],
    ["a byte that is not UTF-8 in a name", new Uint8Array([...encoded(backup()).subarray(0, -4), 0xff, ...encoded('"}}}')])],
  ])("refuses %s with the backup message", (_name, bytes) => {
    expect(() => parseRestoreFile(bytes, "x.json")).toThrow(NOT_A_WORKSPACE_BACKUP);
  });

  it("takes a valid backup with its file name and business", () => {
    const candidate = parseRestoreFile(encoded(backup()), "quorin-backup.json");
    expect(candidate.name).toBe("quorin-backup.json");
    expect(backupBusinessName(candidate)).toBe("Ceylon Cooling");
  });
});
