// @vitest-environment jsdom
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { DetailsSection } from "../editor/DetailsSection";
import type { LiveQuotation } from "../editor/liveQuotation";
import { requestToForm, type RequestForm } from "../../rules/requests/requestForm";
import { WorkSection } from "../workOrder/WorkSection";
import { orderToForm } from "../../rules/orders/orderSave";
import type { WorkOrderForm } from "../workOrder/workOrderForm";
import { readFileAsDataUrl } from "./attachmentFiles";

vi.mock("./attachmentFiles", async (original) => ({ ...(await original<typeof import("./attachmentFiles")>()), readFileAsDataUrl: vi.fn() }));

// A read that ends when the test says so.
function heldRead(): () => void {
  let finish: () => void = () => undefined;
  vi.mocked(readFileAsDataUrl).mockReturnValueOnce(new Promise((resolve) => (finish = () => resolve("data:image/png;base64,iVBORw0KGgo="))));
  return () => finish();
}

function Holder<F>({ initial, section }: { initial: F; section: (form: F, change: (next: F | ((current: F) => F)) => void) => ReactNode }) {
  const [form, setForm] = useState(initial);
  return <>{section(form, setForm)}</>;
}

const state = fixtureWorkspace();

describe("text typed while attachments are read", () => {
  it.each<[string, () => ReactNode, string]>([
    ["the request's problem", () => (
      <Holder<RequestForm>
        initial={requestToForm(state, {})}
        section={(form, change) => <DetailsSection form={form} change={change} state={state} quote={undefined as unknown as LiveQuotation} currency="LKR" reading={() => undefined} />}
      />
    ), "Problem or requested work"],
    ["the work order's findings", () => (
      <Holder<WorkOrderForm>
        initial={orderToForm({ id: "o1" })}
        section={(form, change) => <WorkSection form={form} change={change} setReading={() => undefined} checklistItem={{ shown: 0, show: () => undefined }} />}
      />
    ), "Findings / work completed"],
  ])("stays in %s once the read ends", async (_name, editor, label) => {
    const finish = heldRead();
    render(editor());
    const photo = new File(["x"], "site.png", { type: "image/png" });
    fireEvent.drop(screen.getByRole("button", { name: "Upload attachments" }), { dataTransfer: { files: [photo] } });
    fireEvent.change(screen.getByLabelText(label), { target: { value: "Compressor noisy" } });
    finish();
    await waitFor(() => expect(screen.getByText("site.png")).toBeTruthy());
    expect((screen.getByLabelText(label) as HTMLTextAreaElement).value).toBe("Compressor noisy");
  });
});
