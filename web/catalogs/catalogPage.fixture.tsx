// A catalog page on the bridge double, holding the workspace it applies, with
// the double's calls passed through a function the test chooses.
import { useState, type ComponentType } from "react";
import type { Workspace } from "../rules/state/workspace";
import type { BridgeDouble } from "../rules/transport/bridge.fixture";
import { dropHeldWorkspace } from "../rules/transport/heldWorkspace";
import type { JsonRecord } from "../rules/values/json";
import type { ScreenProps } from "../screenContract/screenProps";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";

type Pass = () => Promise<unknown>;
export type Intercept = (command: string, args: JsonRecord, pass: Pass) => Promise<unknown>;

/** Installs the double on the page; gives what removes it. */
export function interceptBridge(double: BridgeDouble, intercept: Intercept): () => void {
  const page = window as { __QUORIN_IPC__?: unknown };
  page.__QUORIN_IPC__ = { invoke: (command: string, args: JsonRecord = {}) => intercept(command, args, () => double.invoke(command, args)) };
  dropHeldWorkspace();
  return () => {
    delete page.__QUORIN_IPC__;
    dropHeldWorkspace();
  };
}

/** The stored workspace as the catalog pages show it. */
export async function shownWorkspace(double: BridgeDouble): Promise<Workspace> {
  return applyCatalogs((await double.invoke("api_call", { path: "workspace" })) as Workspace);
}

export function CatalogPage({ initial, Screen }: { initial: Workspace; Screen: ComponentType<ScreenProps> }) {
  const [workspace, apply] = useState(initial);
  const props = { workspace, apply, storedNow: async () => workspace, notify: () => undefined, initialFilter: "", openOrder: () => undefined } as unknown as ScreenProps;
  return <Screen {...props} />;
}
