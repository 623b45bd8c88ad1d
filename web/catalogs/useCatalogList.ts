// A catalog page's one road for saving its list: the list is stored whole on
// the workspace it was built on, and an editor's form is saved as its record
// built on the workspace the editor read it from.
import { withRecord, type JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";
import { editBase, type OpenedForm } from "../widgets/useEditingRoad";
import { useCatalogSave } from "./useCatalogSave";
import { useSentRecord } from "./useSentRecord";

type CatalogKey = "products" | "services" | "equipment" | "serviceZones";

/** A catalog's list: where the workspace keeps it and how it is stored on a workspace. */
export interface CatalogList<T> {
  key: CatalogKey;
  persist: (base: Workspace, list: T[]) => Promise<void>;
}

/** Stores the list with `record` in it, built on `base`. */
type StoreList<T> = (list: T[], record: T, base: Workspace) => Promise<void>;

/** The catalog's records in a workspace. */
export const catalogOf = <T>(workspace: Workspace, key: CatalogKey) => (workspace.state[key] ?? []) as T[];

/**
 * One catalog save at a time for the page (see useCatalogSave), and the
 * record its open `editor` has sent (see useSentRecord).
 */
export function useCatalogList<T extends { id: string }>(workspace: Workspace, apply: (workspace: Workspace) => void, editor: unknown, { key, persist }: CatalogList<T>) {
  const { save, error, errorTurn } = useCatalogSave(apply);
  const sentRecord = useSentRecord(editor);

  /** The list shown at once and stored on `base`; a failed save puts back the page as it was. */
  const saveList = (list: T[], base = workspace) =>
    save({
      before: base,
      shown: { ...base, state: { ...base.state, [key]: list } },
      persist: () => persist(base, list),
    });

  /**
   * Saves the editor's form as the record `build` makes of it, in place of the
   * record it edits, on the workspace the editor read that record from.
   */
  const saveForm = async <F extends JsonRecord>(
    form: F,
    opened: OpenedForm<F, Workspace>,
    build: (form: F, stored: T | null, list: T[]) => T,
    store: StoreList<T> = (list, _record, base) => saveList(list, base),
  ): Promise<void> => {
    const base = editBase(opened, workspace);
    const list = catalogOf<T>(base, key);
    const record = sentRecord.sending(build(form, sentRecord.storedOf(list, form), list));
    await store(withRecord(list, record), record, base);
  };

  return { save, saveList, saveForm, sentRecord, error, errorTurn };
}
