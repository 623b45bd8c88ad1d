import { describe, expect, it } from "vitest";
import { emailParts } from "./EmailText";

describe("emailParts", () => {
  it.each([
    ["breaks after the @ and before each dot", "wickramasinghe.bandara@lankacool.services.lk", ["wickramasinghe", ".bandara@", "lankacool", ".services", ".lk"]],
    ["breaks before each of two dots in a row", "a..b@x.lk", ["a", ".", ".b@", "x", ".lk"]],
    ["leaves a text without either whole", "nimal", ["nimal"]],
    ["gives nothing for an empty text", "", []],
  ])("%s", (_name, email, parts) => {
    expect(emailParts(email)).toEqual(parts);
    expect(emailParts(email).join("")).toBe(email);
  });
});
