// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MasterPasswordSetup } from "./MasterPasswordSetup";
import { CompanySetup } from "./CompanySetup";
import { installFakeBridge, type FakeBridge, type RouteAnswer } from "../platform/fakeBridge.fixture";
import { NATIVE_ACCOUNT_MESSAGES } from "./signIn.fixture";
import { OWNER_EMAIL, workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import type { Workspace } from "../rules/state/workspace";

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
});

const submit = () => fireEvent.submit(document.querySelector("form.auth-form")!);

describe("MasterPasswordSetup", () => {
  function show(routes: Record<string, RouteAnswer> = {}) {
    bridge = installFakeBridge(routes);
    const done = vi.fn();
    const logout = vi.fn();
    render(<MasterPasswordSetup workspace={workspaceFixture({ needsMasterPassword: true })} done={done} logout={logout} />);
    const fill = (password: string, confirm: string) => {
      fireEvent.change(screen.getByLabelText("Master password"), { target: { value: password } });
      fireEvent.change(screen.getByLabelText("Confirm master password"), { target: { value: confirm } });
    };
    return { done, logout, fill };
  }

  it("names the owner's e-mail and signs out on request", () => {
    const { logout } = show();
    expect(screen.getByText(OWNER_EMAIL).tagName).toBe("B");
    fireEvent.click(screen.getByRole("button", { name: "Sign out" }));
    expect(logout).toHaveBeenCalledOnce();
  });

  it.each([
    ["1234567", "1234567", "Master password must be at least 8 characters long.", "Master password"],
    ["12345678", "12345679", "Master passwords do not match.", "Confirm master password"],
  ])("refuses %j / %j before sending, on the field it names, until that field is edited", (password, confirm, message, field) => {
    const { fill } = show();
    fill(password, confirm);
    submit();
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toBe(message);
    expect(bridge!.calls).toEqual([]);
    const control = screen.getByLabelText(field);
    expect(document.activeElement).toBe(control);
    expect([control.getAttribute("aria-invalid"), control.getAttribute("aria-describedby")]).toEqual(["true", alert.id]);
    fireEvent.change(control, { target: { value: "123456789" } });
    expect(screen.queryByRole("alert")).toBeNull();
    expect([control.getAttribute("aria-invalid"), control.getAttribute("aria-describedby")]).toEqual([null, null]);
  });

  it("sends both passwords as typed and hands the new workspace on", async () => {
    const next = workspaceFixture();
    const { done, fill } = show({ "master-password": next });
    fill(" pass word ", " pass word ");
    submit();
    await waitFor(() => expect(done).toHaveBeenCalledWith(next));
    expect(bridge!.calls).toEqual([{ path: "master-password", body: { password: " pass word ", confirm: " pass word " } }]);
  });

  it.each(NATIVE_ACCOUNT_MESSAGES)("shows the backend's refusal %j as it comes", async (message) => {
    const { done, fill } = show({ "master-password": new Error(message) });
    fill("12345678", "12345678");
    submit();
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", message);
    expect(done).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Save Master Password and continue" })).toBeTruthy();
  });
});

describe("CompanySetup", () => {
  const stored = { name: "My service business", address: "12 Galle Road\nColombo 3", phone: "+94112345678", logo: "" };

  function show(routes: Record<string, RouteAnswer> = {}, settings: Record<string, unknown> = stored) {
    bridge = installFakeBridge(routes);
    const done = vi.fn();
    render(<CompanySetup workspace={workspaceFixture({ needsCompanySetup: true }, settings)} done={done} logout={vi.fn()} />);
    return { done };
  }

  const chooseLogo = (file: File) =>
    fireEvent.change(screen.getByLabelText("Company logo (optional)"), { target: { files: [file] } });
  const fileOf = (size: number, type: string) => new File([new Uint8Array(size)], "logo", { type });

  it("starts from the stored settings", () => {
    show();
    expect((screen.getByRole("textbox", { name: "Company name" }) as HTMLInputElement).value).toBe("My service business");
    expect((screen.getByRole("textbox", { name: "Business address" }) as HTMLTextAreaElement).value).toBe(stored.address);
    expect((screen.getByRole("combobox", { name: "Country code" }) as HTMLSelectElement).value).toBe("LK");
    expect((screen.getByRole("textbox", { name: "Contact number" }) as HTMLInputElement).value).toBe("0112 345 678");
  });

  it("sends the trimmed name and address, the number in E.164 form and the logo", async () => {
    const next = workspaceFixture();
    const { done } = show({ "company/setup": next });
    fireEvent.change(screen.getByRole("textbox", { name: "Company name" }), { target: { value: "  Lanka Cool  " } });
    chooseLogo(fileOf(1_800_000, "image/png"));
    await screen.findByAltText("Company logo preview");
    submit();
    await waitFor(() => expect(done).toHaveBeenCalledWith(next));
    const body = bridge!.calls[0].body as Record<string, string>;
    expect({ ...body, logo: body.logo.slice(0, 22) }).toEqual({
      name: "Lanka Cool",
      address: stored.address,
      phone: "+94112345678",
      logo: "data:image/png;base64,",
    });
  });

  it.each([
    ["one byte over 1.8 MB", fileOf(1_800_001, "image/png")],
    ["a GIF", fileOf(100, "image/gif")],
  ])("refuses %s as the logo", (_, file) => {
    show();
    chooseLogo(file);
    expect(screen.getByRole("alert").textContent).toBe("Choose a PNG, JPEG or WebP image up to 1.8 MB.");
    expect(screen.queryByAltText("Company logo preview")).toBeNull();
  });

  it.each<[string, Record<string, RouteAnswer>, string, string]>([
    ["an impossible contact number", { "company/setup": {} }, "12", "Enter a valid contact number, including the area code."],
    ...NATIVE_ACCOUNT_MESSAGES.map((message): [string, Record<string, RouteAnswer>, string, string] => [
      `the backend's refusal ${message}`,
      { "company/setup": new Error(message) },
      "077 123 4567",
      message,
    ]),
  ])("shows %s", async (_, routes, number, message) => {
    const { done } = show(routes);
    fireEvent.change(screen.getByRole("textbox", { name: "Contact number" }), { target: { value: number } });
    submit();
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", message);
    expect(done).not.toHaveBeenCalled();
  });

  it("gives an impossible contact number's refusal the focus and ties it to the field, twice over", async () => {
    show({ "company/setup": {} });
    const number = screen.getByRole("textbox", { name: "Contact number" });
    fireEvent.change(number, { target: { value: "12" } });
    for (let press = 0; press < 2; press += 1) {
      (document.querySelector("button.auth-submit") as HTMLElement).focus();
      submit();
      const alert = await screen.findByRole("alert");
      expect(document.activeElement).toBe(number);
      expect(number.getAttribute("aria-invalid")).toBe("true");
      expect(number.getAttribute("aria-describedby")).toBe(alert.id);
    }
    expect(bridge!.calls).toHaveLength(0);
  });

  it.each<[string, () => void]>([
    ["the number", () => fireEvent.change(screen.getByRole("textbox", { name: "Contact number" }), { target: { value: "0771234567" } })],
    ["the country", () => fireEvent.change(screen.getByRole("combobox", { name: "Country code" }), { target: { value: "IN" } })],
    ["the company name", () => fireEvent.change(screen.getByLabelText("Company name"), { target: { value: "Lanka Cool" } })],
  ])("takes the contact number's refusal away once %s is edited", async (_part, edit) => {
    show({ "company/setup": {} });
    const number = screen.getByRole("textbox", { name: "Contact number" });
    fireEvent.change(number, { target: { value: "12" } });
    submit();
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Enter a valid contact number, including the area code.");
    edit();
    expect(screen.queryByRole("alert")).toBeNull();
    expect([number.getAttribute("aria-invalid"), number.getAttribute("aria-describedby")]).toEqual([null, null]);
  });

  it("starts an unset phone at Sri Lanka with the stored text unchanged", () => {
    show({}, { name: "", address: "", phone: "0771234567" } as Partial<Workspace["state"]["settings"]>);
    expect((screen.getByRole("combobox", { name: "Country code" }) as HTMLSelectElement).value).toBe("LK");
    expect((screen.getByRole("textbox", { name: "Contact number" }) as HTMLInputElement).value).toBe("0771234567");
  });
});
