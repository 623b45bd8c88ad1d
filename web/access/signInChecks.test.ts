// A sign-in check refuses with the field it speaks of.
import { describe, expect, it } from "vitest";
import { refusalOf } from "../rules/values/failure";
import { toError } from "../rules/transport/bridgeCall";
import { codedRejection } from "../rules/transport/bridge.fixture";
import { signInRefusal, signInRequest, type SignInForm } from "./signInChecks";

const signUp: SignInForm = { name: "Nimal", businessName: "Cool Air", businessType: "AC", email: "a@b.lk", password: "long enough", confirm: "long enough" };
const contact = (number: string) => {
  const data = new FormData();
  data.set("callingCountry", "LK");
  data.set("contactNumber", number);
  return data;
};

describe("the sign-in checks", () => {
  it.each<[string, () => unknown, string]>([
    ["a sign-up without a name", () => signInRequest("signup", { ...signUp, name: "" }, contact("771234567")), "name"],
    ["a sign-up without a business name", () => signInRequest("signup", { ...signUp, businessName: "" }, contact("771234567")), "businessName"],
    ["a sign-up without a business type", () => signInRequest("signup", { ...signUp, businessType: "" }, contact("771234567")), "businessType"],
    ["a sign-up of a contact number too short", () => signInRequest("signup", signUp, contact("12")), "contactNumber"],
    ["a sign-up whose passwords differ", () => signInRequest("signup", { ...signUp, confirm: "other one" }, contact("771234567")), "confirm"],
    ["a sign-up of a short password", () => signInRequest("signup", { ...signUp, password: "short", confirm: "short" }, contact("771234567")), "password"],
    ["a sign-in without an e-mail", () => signInRequest("signin", { ...signUp, email: "" }, new FormData()), "email"],
    ["a sign-in without a password", () => signInRequest("signin", { ...signUp, password: "" }, new FormData()), "password"],
  ])("refuse %s on its field", (_name, run, field) => {
    let refused: unknown = null;
    try {
      run();
    } catch (failure) {
      refused = failure;
    }
    expect(refused && refusalOf(refused)).toMatchObject({ fields: [field], kind: "check" });
  });

  it.each<[string, unknown, string, string[]]>([
    ["a wrong password from the portal", codedRejection("Invalid email or password.", "check", ["password"]), "Invalid email or password.", ["password"]],
    ["an address the portal already holds", codedRejection("An account with this email already exists.", "check", ["email"]), "An account with this email already exists.", ["email"]],
    ["the same words without a code", new Error("Invalid email or password."), "Invalid email or password.", []],
    ["a portal that cannot be reached", new Error("Unable to reach the Quorin portal. Check your connection and try again."), "Unable to reach the Quorin portal. Check your connection and try again.", []],
    ["a failure without words", new Error(""), "Unable to complete operation", []],
  ])("take %s as a refusal of the fields the program names", (_name, rejection, message, fields) => {
    expect(signInRefusal(toError(rejection), "Unable to complete operation")).toEqual({ message, fields, kind: "check" });
  });
});
