import { NOT_A_WORKSPACE_BACKUP, RESTORE_TOO_LARGE, backupBusinessName, checkRestoreSize, parseRestoreFile, restoreCandidate } from "./restoreFile";

const bytes = (text: string) => new TextEncoder().encode(text);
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
    expect(() => parseRestoreFile(bytes(text), "x.json")).toThrow(NOT_A_WORKSPACE_BACKUP);
    expect(() => restoreCandidate(JSON.parse(text), "quorin-b1-x.json")).toThrow(NOT_A_WORKSPACE_BACKUP);
  });

  const sound = backup();
  it.each([
    ["text that is not JSON", bytes("{oops")],
    ["an empty file", bytes("")],
    ["a byte that is not UTF-8 inside a text", Uint8Array.from([...bytes(sound.slice(0, -2)), 0xff, ...bytes(sound.slice(-2))])],
    ["the version 1.0", bytes(sound.replace('"version":1', '"version":1.0'))],
    ["the version 1e0", bytes(sound.replace('"version":1', '"version" : 1e0'))],
    ["the version 1.0 named again after a 1", bytes(sound.replace(/\}$/, ',"version":1.0}'))],
    ["no version", bytes(sound.replace('"version":1,', ""))],
  ])("refuses %s with the backup message", (_name, file) => {
    expect(() => parseRestoreFile(file, "x.json")).toThrow(new Error(NOT_A_WORKSPACE_BACKUP));
  });

  it.each([
    ["written with spaces and a version after the state", `{ "state" : {"schema":1,"settings":{"name":"Ceylon Cooling","v":"\\"version\\":2 \\\\"}}, "format":"quorin-kvt",\n "version" : 1 }`],
    ["with a byte-order mark", `\ufeff${sound}`],
    ["with the version 1.0 named before a 1", sound.replace('{"format"', '{"version":1.0,"format"')],
  ])("takes a backup %s", (_name, text) => {
    expect(backupBusinessName(parseRestoreFile(bytes(text), "x.json"))).toBe("Ceylon Cooling");
  });

  it("takes a valid backup with its file name and business", () => {
    const candidate = parseRestoreFile(bytes(backup()), "quorin-backup.json");
    expect(candidate.name).toBe("quorin-backup.json");
    expect(backupBusinessName(candidate)).toBe("Ceylon Cooling");
  });
});
