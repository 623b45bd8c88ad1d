// @vitest-environment jsdom
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { SignInScreen } from "./SignInScreen";
import { installFakeBridge, type FakeBridge, type RouteAnswer } from "../platform/fakeBridge.fixture";
import type { DeviceStatus } from "./accessTypes";
import { NATIVE_ACCOUNT_MESSAGES, OWNED_WITH_MASTER, OWNED_WITHOUT_MASTER, UNOWNED } from "./signIn.fixture";
import { OWNER_EMAIL, workspaceFixture } from "../rules/workspace/signedInWorkspace.fixture";
import { codedRejection } from "../rules/transport/bridge.fixture";

let bridge: FakeBridge | null = null;
afterEach(() => {
  bridge?.remove();
  bridge = null;
  vi.useRealTimers();
});

async function showSignIn(routes: Record<string, RouteAnswer>) {
  bridge = installFakeBridge(routes);
  const onLogin = vi.fn();
  const view = render(<SignInScreen themeSwitch={<span>theme</span>} onLogin={onLogin} />);
  await waitFor(() => expect(screen.queryByRole("button", { name: /Please wait|Unlock|Sign in to|Create owner/ })).toBeTruthy());
  return { onLogin, view };
}

const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });
const submit = () => fireEvent.submit(document.querySelector("form.auth-form")!);
const alertText = () => screen.getAllByRole("alert").map((alert) => alert.textContent);

const complete = {
  "Your full name": " Nimal Perera ",
  "Business name": " Lanka Cool ",
  "Business type": " HVAC ",
  "Email address": " Owner@Lanka-Cool.lk ",
  "Portal password": "portal-pass",
  "Confirm password": "portal-pass",
};

describe("SignInScreen by device status", () => {
  it("unlocks an owned device with the master password alone, never asking the portal", async () => {
    const workspace = workspaceFixture();
    const { onLogin } = await showSignIn({ "auth/device-status": OWNED_WITH_MASTER, login: workspace });
    const email = screen.getByLabelText("Owner email address") as HTMLInputElement;
    expect(email.value).toBe(OWNER_EMAIL);
    expect(email.readOnly).toBe(true);
    expect(screen.getByText("or unlock with master password")).toBeTruthy();
    expect(screen.getByText("Use your master password for offline access, or sign in with Google.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sign in with admin Google account" })).toBeTruthy();
    type("Master password", "  secret pass ");
    submit();
    await waitFor(() => expect(onLogin).toHaveBeenCalledWith(workspace));
    expect(bridge!.calls).toContainEqual({ path: "login", body: { email: OWNER_EMAIL, password: "  secret pass " } });
  });

  it("asks an owner without a master password for the portal password", async () => {
    await showSignIn({ "auth/device-status": OWNED_WITHOUT_MASTER });
    expect(screen.getByLabelText("Portal password").getAttribute("placeholder")).toBe("Enter your portal password");
    expect(screen.getByText("or continue with email")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Sign in to workspace" })).toBeTruthy();
  });

  it("keeps sign-up closed on an owned device", async () => {
    await showSignIn({ "auth/device-status": OWNED_WITH_MASTER });
    fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    expect(
      screen.getByText(
        "This device already has an owner. Create a workspace on an unregistered device, or sign in here with the owner account.",
      ),
    ).toBeTruthy();
    expect(screen.queryByRole("button", { name: /Google/ })).toBeNull();
    expect(screen.queryByText(/^or /)).toBeNull();
    expect((document.querySelector("fieldset.access-fields") as HTMLFieldSetElement).disabled).toBe(true);
    expect((screen.getByRole("button", { name: "Create owner account" }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByLabelText("Email address") as HTMLInputElement).value).toBe("");
    submit();
    expect(bridge!.paths()).toEqual(["auth/device-status"]);
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
    expect((screen.getByLabelText("Owner email address") as HTMLInputElement).value).toBe(OWNER_EMAIL);
  });

  it("shows only the mode buttons and the failure when the device status cannot be read", async () => {
    bridge = installFakeBridge({ "auth/device-status": new Error("Database lock poisoned") });
    render(<SignInScreen themeSwitch={null} onLogin={vi.fn()} />);
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Database lock poisoned");
    expect(screen.getByRole("button", { name: "Sign in" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: /Google/ })).toBeNull();
    expect(screen.queryByLabelText("Email address")).toBeNull();
    expect(screen.queryByRole("button", { name: "Sign in to workspace" })).toBeNull();
  });
});

describe("SignInScreen sign-up", () => {
  async function signUpWith(values: Record<string, string>, country = "LK") {
    await showSignIn({ "auth/device-status": UNOWNED, register: workspaceFixture({ needsMasterPassword: true }) });
    fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    fireEvent.change(screen.getByRole("combobox", { name: "Country code" }), { target: { value: country } });
    for (const [label, value] of Object.entries(values)) type(label, value);
    submit();
  }

  it.each([
    [{}, "Your full name is required", "Your full name"],
    [{ ...complete, "Email address": "  " }, "Please enter your email address", "Email address"],
    [{ ...complete, "Portal password": "" }, "Please enter your password", "Portal password"],
    [{ ...complete, "Email address": "", "Contact number (optional)": "12" }, "Enter a valid contact number, including the area code.", "Contact number (optional)"],
    [{ ...complete, "Your full name": "  ", "Contact number (optional)": "12" }, "Your full name is required", "Your full name"],
    [{ ...complete, "Business name": "" }, "Business name is required", "Business name"],
    [{ ...complete, "Business type": "" }, "Business type is required", "Business type"],
    [{ ...complete, "Portal password": "short", "Confirm password": "short" }, "Passwords must match and contain at least eight characters", "Portal password"],
    [{ ...complete, "Confirm password": "portal-pasS" }, "Passwords do not match", "Confirm password"],
  ])("refuses %j with its own message before sending, on the field it names", async (values, message, field) => {
    await signUpWith(values);
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveProperty("textContent", message);
    expect(bridge!.paths()).toEqual(["auth/device-status"]);
    const control = screen.getByLabelText(field);
    expect(document.activeElement).toBe(control);
    expect([control.getAttribute("aria-invalid"), control.getAttribute("aria-describedby")]).toEqual(["true", alert.id]);
  });

  it.each<[string, () => void]>([
    ["the e-mail address", () => type("Email address", "owner@")],
    ["the contact number", () => type("Contact number (optional)", "0771234567")],
    ["the country code", () => fireEvent.change(screen.getByRole("combobox", { name: "Country code" }), { target: { value: "IN" } })],
  ])("takes a refusal's message away once %s is edited", async (_field, edit) => {
    await signUpWith({ ...complete, "Contact number (optional)": "12" });
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Enter a valid contact number, including the area code.");
    edit();
    expect(screen.queryByRole("alert")).toBeNull();
    const contact = screen.getByLabelText("Contact number (optional)");
    expect([contact.getAttribute("aria-invalid"), contact.getAttribute("aria-describedby")]).toEqual([null, null]);
  });

  it.each([
    ["", undefined],
    ["077 123 4567", "+94771234567"],
  ])("registers with the trimmed details and the contact number %j only when given", async (number, phone) => {
    await signUpWith({ ...complete, "Contact number (optional)": number });
    await waitFor(() => expect(bridge!.paths()).toContain("register"));
    expect(bridge!.calls.find((call) => call.path === "register")!.body).toEqual({
      name: "Nimal Perera",
      businessName: "Lanka Cool",
      businessType: "HVAC",
      email: OWNER_EMAIL,
      password: "portal-pass",
      confirm: "portal-pass",
      ...(phone ? { phone } : {}),
    });
  });
});

describe("SignInScreen refusals that speak of one field", () => {
  it.each<[string, DeviceStatus, string, Record<string, string>, string, string, string]>([
    ["a wrong portal password", UNOWNED, "login", { "Email address": OWNER_EMAIL, "Portal password": "wrong-pass" }, "Invalid email or password.", "password", "Portal password"],
    ["a wrong master password", OWNED_WITH_MASTER, "login", { "Master password": "wrong-pass" }, "Master password is incorrect.", "password", "Master password"],
    ["an address the portal already holds", UNOWNED, "register", { ...complete }, "An account with this email already exists.", "email", "Email address"],
  ])("gives %s the focus, marked and described by the message", async (_case, status, path, values, message, member, field) => {
    await showSignIn({ "auth/device-status": status, [path]: codedRejection(message, "check", [member]) });
    if (path === "register") fireEvent.click(screen.getByRole("button", { name: "Sign up" }));
    for (const [label, value] of Object.entries(values)) type(label, value);
    submit();
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toBe(message);
    const control = screen.getByLabelText(field);
    await waitFor(() => expect(document.activeElement).toBe(control));
    expect([control.getAttribute("aria-invalid"), control.getAttribute("aria-describedby")]).toEqual(["true", alert.id]);

    type(field, "edited");
    expect(screen.queryByRole("alert")).toBeNull();
    expect([control.getAttribute("aria-invalid"), control.getAttribute("aria-describedby")]).toEqual([null, null]);
  });
});

describe("SignInScreen shows every native account message as it comes", () => {
  it.each(NATIVE_ACCOUNT_MESSAGES)("%s", async (message) => {
    await showSignIn({ "auth/device-status": OWNED_WITH_MASTER, login: new Error(message) });
    type("Master password", "any password");
    submit();
    await waitFor(() => expect(alertText()).toEqual([message]));
    expect(screen.getByRole("button", { name: "Unlock workspace" })).toHaveProperty("disabled", false);
  });

  it("shows the fallback for an empty message", async () => {
    await showSignIn({ "auth/device-status": OWNED_WITH_MASTER, login: new Error("") });
    type("Master password", "any password");
    submit();
    await waitFor(() => expect(alertText()).toEqual(["Unable to complete operation"]));
  });
});

describe("SignInScreen with Google", () => {
  const flush = () => act(() => vi.advanceTimersByTimeAsync(0));

  it("polls every 1.2 s until the workspace comes, then hands it over", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ["setTimeout", "clearTimeout"] });
    const workspace = workspaceFixture({ needsCompanySetup: true });
    let polls = 0;
    const { onLogin } = await showSignInFake({
      "auth/device-status": UNOWNED,
      "google/start": { id: "attempt-1" },
      "google/poll": () => (++polls < 3 ? { pending: true } : { workspace }),
    });
    fireEvent.click(screen.getByRole("button", { name: "Continue with Google" }));
    await flush();
    expect(screen.getByRole("status").textContent).toBe("Complete Google sign-in in your browser, then return here.");
    expect(screen.getByRole("button", { name: "Waiting for Google…" })).toHaveProperty("disabled", true);
    await act(() => vi.advanceTimersByTimeAsync(1_199));
    expect(polls).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(1 + 1_200 * 2));
    expect(polls).toBe(3);
    expect(onLogin).toHaveBeenCalledWith(workspace);
    expect(bridge!.calls.filter((call) => call.path === "google/poll").map((call) => call.body)).toEqual([
      { id: "attempt-1" },
      { id: "attempt-1" },
      { id: "attempt-1" },
    ]);
  });

  it("cancels, while the start still runs, the attempt that the start then answers, the focus waiting on the cancel meanwhile", async () => {
    let answerStart: (value: unknown) => void = () => undefined;
    await showSignIn({
      "auth/device-status": UNOWNED,
      "google/start": () => new Promise((resolve) => (answerStart = resolve)),
      "google/cancel": { ok: true },
    });
    screen.getByRole("button", { name: "Continue with Google" }).focus();
    fireEvent.click(screen.getByRole("button", { name: "Continue with Google" }));
    expect(await screen.findByRole("status")).toHaveProperty("textContent", "Opening Google in your browser…");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Cancel Google sign-in" }));
    fireEvent.click(screen.getByRole("button", { name: "Cancel Google sign-in" }));
    expect(screen.getByRole("status").textContent).toBe("Google sign-in cancelled.");
    expect(screen.getByRole("button", { name: "Continue with Google" })).toHaveProperty("disabled", false);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Continue with Google" }));
    await act(async () => answerStart({ id: "attempt-2" }));
    await waitFor(() => expect(bridge!.calls.at(-1)).toEqual({ path: "google/cancel", body: { id: "attempt-2" } }));
    expect(bridge!.paths()).not.toContain("google/poll");
  });

  it("ends the waiting with an expired attempt's message", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ["setTimeout", "clearTimeout"] });
    await showSignInFake({
      "auth/device-status": UNOWNED,
      "google/start": { id: "attempt-3" },
      "google/poll": new Error("Google sign-in expired. Please try again."),
    });
    fireEvent.click(screen.getByRole("button", { name: "Continue with Google" }));
    await act(() => vi.advanceTimersByTimeAsync(1_200));
    expect(alertText()).toEqual(["Google sign-in expired. Please try again."]);
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByRole("button", { name: "Continue with Google" })).toHaveProperty("disabled", false);
    expect(screen.queryByRole("button", { name: "Cancel Google sign-in" })).toBeNull();
  });

  it("cancels a running attempt when the screen goes away", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ["setTimeout", "clearTimeout"] });
    const { view } = await showSignInFake({
      "auth/device-status": UNOWNED,
      "google/start": { id: "attempt-4" },
      "google/poll": { pending: true },
      "google/cancel": { ok: true },
    });
    fireEvent.click(screen.getByRole("button", { name: "Continue with Google" }));
    await flush();
    view.unmount();
    await flush();
    expect(bridge!.calls.at(-1)).toEqual({ path: "google/cancel", body: { id: "attempt-4" } });
  });

  /** The screen under fake timers: the device status is settled by flushing, not by waiting. */
  async function showSignInFake(routes: Record<string, RouteAnswer>) {
    bridge = installFakeBridge(routes);
    const onLogin = vi.fn();
    const view = render(<SignInScreen themeSwitch={null} onLogin={onLogin} />);
    await flush();
    await flush();
    within(document.body).getByRole("button", { name: "Continue with Google" });
    return { onLogin, view };
  }
});
