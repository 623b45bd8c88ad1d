// What the equipment picker lists and shows: the active registered equipment,
// the chosen ids of the form, and a chip name for each chosen id.
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";

export type EquipmentState = { equipment?: readonly JsonRecord[] };

/** The registered equipment that may be chosen. */
export function activeEquipment(state: EquipmentState): JsonRecord[] {
  return (state.equipment ?? []).filter((item) => item.status === "Active");
}

/** The second line of an option: the equipment number, then " · " and the model when it has one. */
export function equipmentOptionDetail(item: JsonRecord): string {
  const model = textOf(item.model);
  return model ? `${textOf(item.number)} · ${model}` : textOf(item.number);
}

/** The ids chosen on the form. */
export function chosenEquipmentIds(draft: JsonRecord): string[] {
  return Array.isArray(draft.equipmentIds) ? draft.equipmentIds.filter((id): id is string => typeof id === "string") : [];
}

/** The form with the id added to its chosen equipment, or taken off when it is there. */
export function toggleEquipment(draft: JsonRecord, id: string): JsonRecord {
  const chosen = chosenEquipmentIds(draft);
  const equipmentIds = chosen.includes(id) ? chosen.filter((held) => held !== id) : [...chosen, id];
  return { ...draft, equipmentIds };
}

/** A chosen id's name: the registry's, else the one the form kept in its snapshot, else the id itself. */
export function chosenEquipmentName(id: string, state: EquipmentState, draft: JsonRecord): string {
  const registered = (state.equipment ?? []).find((item) => item.id === id);
  if (registered && textOf(registered.name)) return textOf(registered.name);
  const snapshots = Array.isArray(draft.equipmentSnapshot) ? draft.equipmentSnapshot : [];
  const kept = snapshots.find((snapshot) => isRecord(snapshot) && snapshot.id === id);
  return (isRecord(kept) && textOf(kept.name)) || id;
}
