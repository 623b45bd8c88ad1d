import { useMemo, useRef, useState, type FormEvent, type SetStateAction } from "react";
import { clientFormIn, clientToForm, type ClientForm } from "../../rules/people/clients";
import { checkRefusal, refusalOf, type Refusal } from "../../rules/values/failure";
import { textOf, withRecord, type JsonRecord } from "../../rules/values/json";
import { ClientEditorForm } from "../../widgets/personEditor/ClientEditor";
import { backend } from "../../widgets/backend";
import { saveClient, storedPeopleWorkspace } from "../../widgets/peopleSaves";
import type { Workspace } from "../../rules/state/workspace";
import { Dialog } from "../../widgets/Dialog";
import { FieldConflicts } from "../../widgets/FieldConflicts";
import { requestFields } from "./requestFields";
import { conflictSpot } from "../../rules/editing/editingRoad";
import { useShownEntries } from "../../widgets/useShownEntries";
import { ForwardArrow } from "../../widgets/ForwardArrow";
import type { DialogProps } from "../../screenContract/featureScreens";
import { SectionTabs } from "../../widgets/SectionTabs";
import { editBase, reopenIn, useEditingRoad, type OpenedForm } from "../../widgets/useEditingRoad";
import { useFocusBack } from "../../widgets/useFocusBack";
import { useMessageLine } from "../../widgets/useMessageLine";
import { useFieldRefusal } from "../../widgets/useFieldRefusal";
import { formSnapshot, isFormDirty } from "../draftGuard/formSnapshot";
import { useUnsavedChangesGuard } from "../draftGuard/useUnsavedChangesGuard";
import { ResourceCards } from "../widgets/ResourceCards";
import { SectionedEditorFooter } from "../widgets/SectionedEditorFooter";
import { formCurrency } from "../widgets/formCurrency";
import { clientNumberFor } from "./clientChoices";
import { ClientSection } from "./ClientSection";
import { DetailsSection } from "./DetailsSection";
import { DiscardPrompt } from "./DiscardPrompt";
import { EquipmentCard } from "./EquipmentCard";
import { liveQuotation } from "./liveQuotation";
import { LiveSummary } from "./LiveSummary";
import { ProductRowsCard } from "./ProductRowsCard";
import { QuotationSection } from "./QuotationSection";
import { moneyText } from "./quoteText";
import { requestToForm, type RequestForm } from "../../rules/requests/requestForm";
import { chooseClient } from "./requestForm";
import { cardOfStep, firstFailure, sectionOfStep, SAVE_STEPS, SECTION_STEPS, type CheckFailure, type FieldPlace } from "./sectionChecks";
import { TeamCard } from "./TeamCard";
import { rememberedTeamChoices, teamSlotOf } from "./teamChoices";
import "./editor.css";
import { MessageLine } from "../../widgets/MessageLine";

export const REQUEST_SECTIONS = ["Client", "Request Details", "Resources & Team", "Quotation"] as const;
const LAST_SECTION = REQUEST_SECTIONS.length - 1;
const ERROR_ID = "request-editor-message";

/** The saved request's quotation or request number, for the toast after a save. */
function savedNumber(request: JsonRecord): string {
  const quotation = request.quotation as JsonRecord | undefined;
  return textOf(quotation?.number) || textOf(request.number);
}

// The editor's form of the request as stored now (a new one's own form); none when it is gone.
async function storedRequestForm(opened: RequestForm) {
  if (textOf(opened.id) === "") return { form: opened, base: null };
  const workspace = await backend().stored<Workspace>();
  const stored = workspace.state.requests.find((request) => request.id === opened.id);
  return stored && { form: requestToForm(workspace.state, stored), base: null };
}

/** The dialog in which a service request is taken and priced as a quotation. */
export function ServiceRequestEditor(screen: DialogProps) {
  const { workspace, modal, close, action, notify, apply, open } = screen;
  const state = workspace.state;
  // The form as the dialog opened it: a save sends the owner's edit of it.
  const [opened] = useState(() => ({ form: requestToForm(state, modal.data), base: null }));
  const fields = useMemo(() => requestFields(state, opened.form), [state, opened.form]);
  const road = useEditingRoad<RequestForm, null>({ opened, reopen: () => storedRequestForm(opened.form), fields });
  const { form, setForm } = road;
  const loaded = useMemo(() => formSnapshot(road.opened.form), [road.opened.form]);
  const [section, setSection] = useState(0);
  const [card, setCard] = useState(0);
  const entries = useShownEntries();
  const [showAll, setShowAll] = useState(false);
  const [saving, setSaving] = useState(false);
  const holdFocus = useFocusBack(saving);
  const [reading, setReading] = useState(false);
  const [discarding, setDiscarding] = useState(false);
  const [clientForm, setClientForm] = useState<ClientForm | null>(null);
  const [error, setError, errorTurn] = useMessageLine();
  const [success, setSuccess, successTurn] = useMessageLine();
  const savingRef = useRef(false);
  const teamFor = useMemo(() => rememberedTeamChoices(), []);

  const dirty = isFormDirty(form, loaded);
  useUnsavedChangesGuard(dirty);
  const currency = formCurrency(form, state);
  const quote = liveQuotation(form);
  const team = section === 2 ? teamFor(state, teamSlotOf(form, showAll)) : null;
  const savedLines = useMemo(() => (Array.isArray(modal.data.productLines) ? modal.data.productLines : []), [modal.data]);

  // A refusal here names each field by the id of its control.
  const refuse = useFieldRefusal(ERROR_ID, [clientForm ? "" : error, setError], (field) => field);

  const change = (next: SetStateAction<RequestForm>) => {
    setForm(next);
    setError("");
    setSuccess("");
  };

  // A refusal that names a field opens its section and card, and refuses there.
  const refuseAt = (place: FieldPlace, refusal: Refusal) => {
    setSection(sectionOfStep(place.step));
    const placeCard = cardOfStep(place.step);
    if (placeCard !== null) setCard(placeCard);
    if (place.productRow !== undefined) entries.show("productLines", place.productRow);
    setSuccess("");
    refuse(refusal);
  };

  const showFailure = (failure: CheckFailure) => refuseAt(failure, checkRefusal(failure.message, failure.field));

  const nextSection = () => {
    const failure = firstFailure(SECTION_STEPS[section], state, form);
    if (failure) showFailure(failure);
    else {
      setError("");
      setSection(section + 1);
    }
  };

  const pickClient = (client: JsonRecord) => {
    const chosen = chooseClient(state, form, client);
    change(chosen.form);
    if (chosen.failure) {
      setError(chosen.failure);
      setClientForm(clientToForm(client, state));
    }
  };

  const saveClientForm = async (edited: ClientForm, opened: OpenedForm<ClientForm, Workspace>) => {
    const client = await saveClient(editBase(opened, workspace), edited, apply);
    const withClient = { ...state, clients: withRecord(state.clients, client) };
    const chosen = chooseClient(withClient, form, client);
    setForm({ ...chosen.form, siteId: "", assetId: "" });
    setClientForm(null);
    setSection(0);
    setError(chosen.failure);
    setSuccess("Client Saved");
    notify("Client Saved");
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (savingRef.current) return;
    if (reading) {
      setError("Wait For Attachments To Finish Reading.");
      return;
    }
    const failure = firstFailure(SAVE_STEPS, state, form);
    if (failure) {
      showFailure(failure);
      return;
    }
    savingRef.current = true;
    holdFocus();
    setSaving(true);
    setError("");
    try {
      const request = (await road.send((sent, opened) => action("request", sent, opened.form), form)) as JsonRecord;
      const notice = `${savedNumber(request)} · Quotation Created`;
      notify(notice);
      // The toast stays under the details dialog, so the dialog says it too.
      open("request-details", { ...request, savedNotice: notice });
    } catch (failed) {
      // A field another window changed too, or one a check of the save refused, is shown as a check of it would
      // be, an entry of a list on its page.
      const refusal = refusalOf(failed);
      const spot =
        conflictSpot(failed, fields) ??
        refusal.fields.map((field) => ({ field, control: fields[field]?.focus })).find(({ field, control }) => control !== undefined && fields[field]?.shownIn !== undefined);
      const step = spot && fields[spot.field]?.shownIn;
      if (spot?.control !== undefined && step !== undefined) {
        entries.reveal(spot);
        refuseAt({ step, field: spot.control }, { ...refusal, fields: [spot.control] });
      } else setError(refusal.message);
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const requestClose = () => {
    if (savingRef.current) return;
    if (discarding) setDiscarding(false);
    else if (clientForm) setClientForm(null);
    else if (dirty) setDiscarding(true);
    else close();
  };

  const title = form.id ? "Edit service request" : "New service request";
  const sectionProps = { form, change, state, quote, currency };

  return (
    <Dialog title={title} close={requestClose} className="request-dialog request-sectioned">
      {clientForm ? (
        <div className="request-client-editor">
          <MessageLine message={error} turn={errorTurn} className="request-error" />
          <ClientEditorForm
            opened={{ form: clientForm, base: workspace }}
            reopen={reopenIn(storedPeopleWorkspace, clientForm, clientFormIn)}
            number={clientNumberFor(state.clients, clientForm.id)}
            state={state}
            close={() => setClientForm(null)}
            save={saveClientForm}
          />
        </div>
      ) : (
        <form className="request-form" noValidate onSubmit={(event) => void submit(event)}>
          <div className={section === 2 ? "dialog-body request-layout resource-layout" : "dialog-body request-layout"}>
            <div className="request-form-content">
              <SectionTabs names={REQUEST_SECTIONS} section={section} change={setSection} label="Request Sections" />
              <fieldset className="request-fieldset" disabled={saving}>
                {section === 0 && <ClientSection {...sectionProps} choose={pickClient} editClient={(client) => setClientForm(clientToForm(client, state))} />}
                {section === 1 && <DetailsSection {...sectionProps} reading={setReading} />}
                {section === 2 && team && (
                  <section className="request-section">
                    <ResourceCards active={card} change={setCard}>
                      {[
                        <EquipmentCard key="equipment" form={form} change={change} state={state} />,
                        <ProductRowsCard key="products" {...sectionProps} {...entries.pager("productLines")} savedLines={savedLines} />,
                        <TeamCard key="team" form={form} change={change} team={team} showAll={showAll} setShowAll={setShowAll} />,
                      ]}
                    </ResourceCards>
                  </section>
                )}
                {section === 3 && <QuotationSection {...sectionProps} />}
              </fieldset>
            </div>
            {section !== 2 && <LiveSummary form={form} quote={quote} currency={currency} />}
          </div>
          <MessageLine message={success} turn={successTurn} role="status" tone="success" className="request-success" />
          <MessageLine message={error} turn={errorTurn} id={ERROR_ID} className="request-error" />
          <FieldConflicts conflicts={road.conflicts} fields={fields} />
          <SectionedEditorFooter
            totalClass="request-footer-total"
            total={moneyText(quote.grandTotalCents, currency)}
            close={requestClose}
            section={section}
            setSection={setSection}
            next={section < LAST_SECTION ? nextSection : undefined}
            nextLabel={<>Next Section <ForwardArrow /></>}
            nextDisabled={saving || reading}
            saveLabel={saving ? "Saving…" : form.id ? "Update Quotation" : "Create Quotation"}
            saveDisabled={saving || reading}
          />
        </form>
      )}
      {discarding && <DiscardPrompt keep={() => setDiscarding(false)} discard={close} />}
    </Dialog>
  );
}
