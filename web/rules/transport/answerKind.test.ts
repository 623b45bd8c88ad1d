// The page reads what a refusal of the program is from its code and fields,
// in whatever shape the rejection reaches it; the words are only shown.
import { describe, expect, it } from "vitest";
import { refusalOf, RefusalError, type Refusal } from "../values/failure";
import { errorOfRejection } from "./answerKind";
import { codedRejection } from "./bridge.fixture";

const FALLBACK = "The desktop action could not finish. Please try again.";
const STALE = "The workspace changed while this action ran. Please try again.";
const KEEP = "Choose A Backup Frequency And Keep Between 1 And 100 Copies.";

describe("a rejection of the program", () => {
  it.each<[string, unknown, Refusal]>([
    ["a stale view", codedRejection(STALE, "stale"), { message: STALE, fields: [], kind: "stale" }],
    ["a conflict naming members", codedRejection("Another window changed Backup Folder and Copies To Keep …", "conflict", ["folder", "keep"]), { message: "Another window changed Backup Folder and Copies To Keep …", fields: ["folder", "keep"], kind: "conflict" }],
    ["a check naming the member refused", codedRejection(KEEP, "check", ["keep"]), { message: KEEP, fields: ["keep"], kind: "check" }],
    ["a coded refusal as a plain object", { message: "Current master password is incorrect.", code: "check", fields: ["current"] }, { message: "Current master password is incorrect.", fields: ["current"], kind: "check" }],
    ["a coded refusal of a blank message", codedRejection("  ", "stale"), { message: FALLBACK, fields: [], kind: "stale" }],
    ["fields that are not texts are left out", { message: KEEP, code: "check", fields: ["keep", 3, null] }, { message: KEEP, fields: ["keep"], kind: "check" }],
    ["fields that are no list name none", { message: KEEP, code: "check", fields: "keep" }, { message: KEEP, fields: [], kind: "check" }],
    ["a code the page does not know", { message: STALE, code: "moved" }, { message: STALE, fields: [], kind: "check" }],
    ["the stale words without a code", STALE, { message: STALE, fields: [], kind: "check" }],
    ["a plain text", "Saved Backup Not Found.", { message: "Saved Backup Not Found.", fields: [], kind: "check" }],
    ["a blank text", " ", { message: FALLBACK, fields: [], kind: "check" }],
    ["an object's message", { message: "Please sign in" }, { message: "Please sign in", fields: [], kind: "check" }],
    ["nothing at all", undefined, { message: FALLBACK, fields: [], kind: "check" }],
  ])("%s", (_name, rejection, expected) => {
    const error = errorOfRejection(rejection, FALLBACK);
    expect(error).toBeInstanceOf(Error);
    expect(refusalOf(error)).toEqual(expected);
  });

  it("keeps an error of the page as it is", () => {
    const own = new RefusalError("Invalid Catalog", ["name"]);
    const script = new TypeError("e.filter is not a function");
    expect(errorOfRejection(own, FALLBACK)).toBe(own);
    expect(errorOfRejection(script, FALLBACK)).toBe(script);
  });
});
