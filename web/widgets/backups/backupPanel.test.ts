import {
  copySizeText,
  formFromStatus,
  healthTitle,
  isRepeatedPress,
  keptCopiesText,
  nextCheckText,
  preferencesBody,
  readBackupStatus,
  type BackupForm,
} from "./backupPanel";

const form: BackupForm = { enabled: true, frequencyHours: 6, keep: "12", folder: "/mnt/backups" };

describe("backup panel", () => {
  it.each([
    ["the form's folder and keep as a number", form, undefined, { enabled: true, frequencyHours: 6, keep: 12, folder: "/mnt/backups" }],
    ["an empty keep as 0", { ...form, keep: "" }, undefined, { enabled: true, frequencyHours: 6, keep: 0, folder: "/mnt/backups" }],
    ["a chosen folder over the form's", form, "/media/usb", { enabled: true, frequencyHours: 6, keep: 12, folder: "/media/usb" }],
    ["the default folder as empty", { ...form, enabled: false }, "", { enabled: false, frequencyHours: 6, keep: 12, folder: "" }],
  ])("sends %s", (_name, edited, folder, body) => {
    expect(preferencesBody(edited, folder)).toEqual(body);
  });

  it("reads an empty report as a first backup waiting to be made", () => {
    const status = readBackupStatus({ copies: [], enabled: true, frequencyHours: 24, keep: 30, lastError: "", nextCheck: null });
    expect(formFromStatus(status)).toEqual({ enabled: true, frequencyHours: 24, keep: 30, folder: "" });
    expect(healthTitle(status)).toBe("Your first saved backup is ready to create");
    expect(nextCheckText(status)).toBe("On the next check");
  });

  it.each([
    ["a failed run", { lastError: "Disk full", copies: [{ name: "a", size: 1, restorable: true }] }, "The latest backup could not finish", "On the next check"],
    ["a saved copy", { copies: [{ name: "a", size: 1, restorable: true }] }, "Your saved workspace has a backup", "On the next check"],
    ["only copies that cannot be restored", { copies: [{ name: "a", size: 1, restorable: false }, { name: "b", size: 1 }] }, "Your first saved backup is ready to create", "On the next check"],
    ["backups turned off", { enabled: false }, "Your first saved backup is ready to create", "Automatic backups disabled"],
  ])("words %s", (_name, report, title, next) => {
    const status = readBackupStatus(report);
    expect(healthTitle(status)).toBe(title);
    expect(nextCheckText(status)).toBe(next);
  });

  it.each([
    [10_342, "10.1 KB"],
    [0, "0.0 KB"],
    [1_048_576, "1024.0 KB"],
  ])("shows %d bytes as %s", (size, text) => {
    expect(copySizeText(size)).toBe(text);
  });

  it.each([
    [5, "5"],
    ["", "30"],
    ["7", "7"],
  ])("explains a keep of %j as %s copies", (keep, text) => {
    expect(keptCopiesText(keep)).toBe(text);
  });

  // The last backup ended at 1000 ms.
  it.each([
    ["a double click's second click", 2, 1400, true],
    ["a double click's second click long after", 2, 9000, true],
    ["a single click at once", 1, 1020, false],
    ["a key pressed again 20 ms later", 0, 1020, true],
    ["a key pressed again half a second later", 0, 1500, false],
  ])("takes %s as a repeat: %s", (_name, detail, now, repeated) => {
    expect(isRepeatedPress(detail, now, 1000)).toBe(repeated);
  });
});
