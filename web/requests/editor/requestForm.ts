// The request editor's working form, changed by the editor's choices of
// client, service, duration and charge.
import { compactAmount, formatFixed } from "../../rules/values/amounts";
import { savedClientSnapshot } from "../../rules/requests/customers";
import { failureMessage } from "../../rules/values/failure";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { catalogServiceSnapshot, customerForm, emptyCustomerForm, matchingSiteId, type RequestForm, type RequestState } from "../../rules/requests/requestForm";
import { applyPricingBasis } from "../../rules/catalogs/serviceRates";

/** The form after a catalog service is chosen; the employee stays only when the same service is chosen again. */
export function chooseService(form: RequestForm, service: JsonRecord): RequestForm {
  const snapshot = catalogServiceSnapshot(service);
  const sameService = textOf(service.id) === form.serviceId;
  return {
    ...form,
    serviceId: snapshot ? textOf(service.id) : "",
    serviceVersion: snapshot ? snapshot.version : "",
    serviceSnapshot: snapshot,
    serviceQuery: textOf(service.name),
    pricingBasis: "duration",
    duration: snapshot ? compactAmount(snapshot.baseDurationHundredths) : "",
    serviceCharge: snapshot ? formatFixed(snapshot.basePriceCents) : "",
    employeeId: sameService ? textOf(form.employeeId) : "",
  };
}

/** The form while the service search is typed in: no service chosen. */
export function typeService(form: RequestForm, text: string): RequestForm {
  return { ...form, serviceId: "", serviceQuery: text };
}

function pricedAt(form: RequestForm) {
  try {
    return form.serviceSnapshot ? applyPricingBasis(form.serviceSnapshot, form, form.pricingBasis) : null;
  } catch {
    return null;
  }
}

/** A duration edit: the charge follows from the saved rate, or is cleared when the duration does not price. */
export function editDuration(form: RequestForm, duration: string): RequestForm {
  const edited = { ...form, duration, pricingBasis: "duration" };
  if (!form.serviceSnapshot) return edited;
  const priced = pricedAt(edited);
  return { ...edited, serviceCharge: priced ? formatFixed(priced.serviceChargeCents) : "" };
}

/** A charge edit: the duration follows from the saved rate; a free service keeps its duration. */
export function editCharge(form: RequestForm, serviceCharge: string): RequestForm {
  const edited = { ...form, serviceCharge, pricingBasis: "charge" };
  const snapshot = form.serviceSnapshot;
  if (!snapshot) return edited;
  const priced = pricedAt(edited);
  if (priced) return { ...edited, duration: compactAmount(priced.durationHundredths) };
  return snapshot.basePriceCents !== 0 ? { ...edited, duration: "" } : edited;
}

/** The form after a saved client is chosen, or the message that keeps its profile from making a customer. */
export function chooseClient(state: RequestState, form: RequestForm, client: JsonRecord): { form: RequestForm; failure: string } {
  const clientId = textOf(client.id);
  try {
    const customer = savedClientSnapshot(state, clientId);
    return { form: { ...form, clientId, customer, siteId: matchingSiteId(state, clientId, customer), assetId: "" }, failure: "" };
  } catch (failure) {
    return { form: { ...form, clientId, customer: customerForm(client, null), siteId: "", assetId: "" }, failure: failureMessage(failure) };
  }
}

/** The form while the client search is typed in: no client, a customer of the typed name only. */
export function typeClient(form: RequestForm, name: string): RequestForm {
  return { ...form, clientId: "", siteId: "", assetId: "", customer: { ...emptyCustomerForm(), name } };
}
