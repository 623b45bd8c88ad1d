// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState, type ReactNode } from "react";
import { TextValidationGuard } from "./TextValidationGuard";
import { Field } from "../widgets/Field";
import { drawUnlessHidden } from "../widgets/drawn.fixture";

beforeAll(drawUnlessHidden);

function guarded(form: ReactNode) {
  const submitted = vi.fn();
  render(
    <>
      <TextValidationGuard />
      <form
        onSubmit={(event) => {
          event.preventDefault();
          submitted();
        }}
      >
        {form}
        <button type="submit">Save</button>
      </form>
    </>,
  );
  const submit = () => fireEvent.submit(screen.getByRole("button", { name: "Save" }).closest("form")!);
  return { submitted, submit };
}

describe("TextValidationGuard on submit", () => {
  it("stops a bad e-mail, marks and focuses its box, describes it by the message, and clears both on typing", async () => {
    const { submitted, submit } = guarded(
      <Field label="Email address">
        <input type="email" defaultValue="jane@" />
      </Field>,
    );
    submit();
    const box = screen.getByRole("textbox", { name: "Email address" });
    expect(submitted).not.toHaveBeenCalled();
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain("Enter A Valid Email Address.");
    expect(box.getAttribute("aria-invalid")).toBe("true");
    const description = () => document.getElementById(box.getAttribute("aria-describedby") ?? "")?.textContent;
    expect(description()).toBe("Enter A Valid Email Address.");
    expect(box.dataset.textInvalid).toBe("true");
    expect(document.activeElement).toBe(box);

    // A second submit of the same text says it anew.
    submit();
    expect(alert.isConnected).toBe(false);
    expect(screen.getByRole("alert").textContent).toContain("Enter A Valid Email Address.");
    expect(description()).toBe("Enter A Valid Email Address.");

    await userEvent.type(box, "x");
    expect(box.hasAttribute("aria-invalid")).toBe(false);
    expect(box.hasAttribute("aria-describedby")).toBe(false);
    expect(box.dataset.textInvalid).toBeUndefined();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["an empty optional box", <input aria-label="Company name" defaultValue="" />],
    ["a hidden box", <div hidden><input aria-label="Company name" defaultValue={"a\tb"} /></div>],
    ["a disabled box", <input aria-label="Company name" disabled defaultValue={"a\tb"} />],
    ["a read-only box", <input aria-label="Company name" readOnly defaultValue={"a\tb"} />],
    ["a text area with a line break", <textarea aria-label="Notes" defaultValue={"one\ntwo"} />],
    ["a password box", <input type="password" aria-label="Password" defaultValue={"a\tb"} />],
  ])("lets %s through", (_, control) => {
    const { submitted, submit } = guarded(control);
    submit();
    expect(submitted).toHaveBeenCalledOnce();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each([
    ["a tab in a single-line box", <input aria-label="Company name" defaultValue={"a\tb"} />, "Company name Contains Invalid Characters."],
    ["letters in a phone box", <input type="tel" aria-label="Contact phone" data-text-kind="phone" defaultValue="07x 123 4567" />, "Contact phone Must Contain 7–15 Digits And Valid Phone Characters."],
    ["a short postal code", <input aria-label="Postal code" data-text-kind="postal" defaultValue="123" />, "Enter A Five-Digit Postal Code."],
    ["a website without a dot", <input aria-label="Website" inputMode="url" defaultValue="localhost" />, "Enter A Valid Website Address."],
    ["a city without letters", <input aria-label="City / Town" data-text-kind="city" defaultValue="123" />, "Enter A Valid City / Town Name."],
  ])("stops %s", (_, control, message) => {
    const { submitted, submit } = guarded(control);
    submit();
    expect(submitted).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toContain(message);
  });

  it("reports only the first of two failing boxes and can be dismissed", () => {
    const { submit } = guarded(
      <>
        <input aria-label="First name" defaultValue={"a\tb"} />
        <input aria-label="Last name" defaultValue={"c\td"} />
      </>,
    );
    submit();
    expect(screen.getByRole("alert").textContent).toContain("First name Contains Invalid Characters.");
    expect(screen.getByRole("textbox", { name: "Last name" }).hasAttribute("aria-invalid")).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss Validation Message" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("textbox", { name: "First name" }).hasAttribute("aria-describedby")).toBe(false);
  });
});

describe("TextValidationGuard length limits", () => {
  it.each([
    [<textarea aria-label="Notes" />, 10_000],
    [<input aria-label="Company logo" />, 500],
    [<input type="email" aria-label="Owner" />, 254],
    [<input type="tel" aria-label="Mobile number" data-text-kind="phone" />, 40],
    [<input aria-label="Company name" />, 500],
    [<input aria-label="Company name" maxLength={80} />, 80],
  ])("gives %#: a limit of %i", (control, limit) => {
    render(
      <>
        <TextValidationGuard />
        {control}
      </>,
    );
    expect((screen.getByRole("textbox") as HTMLInputElement).maxLength).toBe(limit);
  });

  it("leaves read-only boxes unlimited and limits boxes added later", async () => {
    function Later() {
      const [shown, setShown] = useState(false);
      return (
        <>
          <input aria-label="Owner email" readOnly />
          <button type="button" onClick={() => setShown(true)}>Open</button>
          {shown && <input aria-label="Site name" />}
        </>
      );
    }
    render(
      <>
        <TextValidationGuard />
        <Later />
      </>,
    );
    expect((screen.getByRole("textbox", { name: "Owner email" }) as HTMLInputElement).hasAttribute("maxlength")).toBe(false);
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    await act(() => Promise.resolve());
    expect((screen.getByRole("textbox", { name: "Site name" }) as HTMLInputElement).maxLength).toBe(500);
  });
});
