import { isCatalogCommand } from "../catalogs/catalogMerge";
import type { JsonRecord } from "../values/json";
import { callBridge } from "./bridgeCall";
import { saveCatalogText } from "./catalogCommand";
import { enqueueWrite } from "./writeQueue";

/** Calls a named IPC command with its arguments and gives its answer; catalog saves wait for earlier writes. */
export function invokeCommand<T = unknown>(name: string, args: JsonRecord = {}): Promise<T> {
  if (!isCatalogCommand(name)) return callBridge(name, args) as Promise<T>;
  return enqueueWrite(() => saveCatalogText(name, args) as Promise<T>);
}
