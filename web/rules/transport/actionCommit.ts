import { sameJson } from "../values/canonicalJson";
import { fail, WORKSPACE_CHANGED } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { STALE } from "../editing/carriedEdit";
import { payloadOnStored } from "../editing/payloadOnStored";
import { assignZones } from "../catalogs/serviceZones";
import { checkServiceCatalog, migrateServices, type Service } from "../catalogs/services";
import { reduceWorkspace } from "../workspace/reducer";
import { commitChanges, type ActionResponse } from "./commitChanges";

/** The collection an action's result record belongs to, when it has one. */
const RESULT_COLLECTIONS: Record<string, string> = {
  invoice: "orders",
  request: "requests",
  promote: "clients",
  convert: "orders",
  scheduleVisit: "orders",
  generate: "orders",
};

// A sent catalog holding the very data of the held services leaves them in
// place, so that the action's changes and their check stay its own.
function mergedServiceCatalog(sent: unknown, held: Service[]): Service[] {
  const checked = checkServiceCatalog(sent, held);
  const same = checked.length === held.length && checked.every((service, i) => service === held[i]);
  return same || sameJson(checked, held) ? held : checked;
}

// The stored services as the screens show them; the very list when none needs upgrading.
function upgradedServices(services: Service[]): Service[] {
  const upgraded = migrateServices(services);
  return upgraded.every((service, i) => service === services[i]) ? services : upgraded;
}

// An action whose payload is a whole record or section names the form its
// screen opened, in the payload's shape (its `origin`): only the owner's edit of it is applied to the
// stored workspace, or the action is refused as stale. The services are the
// stored ones upgraded as the screens show them, unless a catalog is sent.
export function commitAction(body: JsonRecord): Promise<ActionResponse> {
  return commitChanges((workspace, state) => {
    const payload = payloadOnStored(body.action, isRecord(body.payload) ? body.payload : {}, body.origin, state);
    if (payload === STALE) fail(WORKSPACE_CHANGED, [], "stale");
    if (body.serviceCatalog !== undefined) state.services = mergedServiceCatalog(body.serviceCatalog, state.services as Service[]);
    else state.services = upgradedServices(state.services as Service[]);
    const result = reduceWorkspace(state, body.action, payload, typeof workspace.owner === "string" ? workspace.owner : "");
    const zoned = assignZones(state);
    return { state: zoned, result: freshResultRecord(result, zoned, resultCollectionOf(body), state) };
  });
}

// Saves and intakes name their collection; the other actions have a fixed one, or none.
function resultCollectionOf(body: JsonRecord): string | undefined {
  const named = isRecord(body.payload) ? body.payload.collection : undefined;
  if ((body.action === "save" || body.action === "intake") && typeof named === "string") return named;
  return RESULT_COLLECTIONS[body.action as string];
}

/**
 * The record of the action's collection whose id is the result's, as
 * committed; the result unchanged when it has no id or nothing matches.
 * `placed` is the state the rules left the result in, whose lists the
 * committed state's lists zone record for record: the committed record at
 * the result's place there is taken when it has the result's id (ids are
 * unique in a list that passed the check), which spares reading every record.
 */
export function freshResultRecord(result: unknown, state: JsonRecord, collection?: string, placed?: JsonRecord): unknown {
  if (!isRecord(result) || typeof result.id !== "string" || collection === undefined) return result;
  const list = state[collection];
  if (!Array.isArray(list)) return result;
  const before = placed?.[collection];
  const atPlace: unknown = Array.isArray(before) ? list[before.lastIndexOf(result)] : undefined;
  if (isRecord(atPlace) && atPlace.id === result.id) return atPlace;
  return list.find((record) => isRecord(record) && record.id === result.id) ?? result;
}
