// The registry (equipment and service zones), the service catalog and the
// product catalog are saved whole: each is checked here with its rule, then
// handed with the workspace it was built on to its native command through
// the write queue. A save
// that does not answer within five seconds ends the wait with its catalog's own
// message; the command itself goes on and may still store the catalog, so its
// outcome is unknown and the caller shows the stored workspace once it has answered.
import type { Workspace } from "../rules/state/workspace";
import { checkProductCatalog, type Product } from "../rules/catalogs/products";
import { checkRegistry, migrateRegistry, type Registry } from "../rules/catalogs/registry";
import { applyCatalogs } from "../rules/catalogs/catalogIntake";
import { checkServiceCatalog, type Service } from "../rules/catalogs/services";
import { backend } from "../widgets/backend";

export const CATALOG_SAVE_TIMEOUT_MS = 5000;
export const REGISTRY_SAVE_TIMEOUT = "The Local Save Could Not Finish. Try Again.";
export const SERVICE_SAVE_TIMEOUT = "The Desktop Save Could Not Finish. Reopen The App And Try Again.";
export const PRODUCT_SAVE_TIMEOUT = "The Local Product Save Could Not Finish. Try Again.";

/** A save whose wait ran out: the command may still store the catalog; `settled` ends when it has answered. */
export class CatalogSaveTimeout extends Error {
  constructor(
    message: string,
    readonly settled: Promise<void>,
  ) {
    super(message);
  }
}

async function sendCatalog(workspace: Workspace, command: string, timeoutMessage: string, catalog: unknown): Promise<void> {
  const call = backend().saveCatalog(command, workspace.id, catalog, workspace);
  const settled = call.then(
    () => undefined,
    () => undefined,
  );
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new CatalogSaveTimeout(timeoutMessage, settled)), CATALOG_SAVE_TIMEOUT_MS);
  });
  try {
    await Promise.race([call, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/** Saves the registry after checking it against the workspace's equipment and zones. */
export function persistRegistry(workspace: Workspace, registry: Registry): Promise<void> {
  try {
    const checked = checkRegistry(registry, migrateRegistry(workspace.state), true);
    return sendCatalog(workspace, "save_registry", REGISTRY_SAVE_TIMEOUT, checked);
  } catch (failure) {
    return Promise.reject(failure);
  }
}

/** Saves the service list after checking that it keeps every stored service and rate version. */
export function persistServiceCatalog(workspace: Workspace, services: readonly Service[]): Promise<void> {
  try {
    const checked = checkServiceCatalog(services, (workspace.state.services ?? []) as Service[]);
    return sendCatalog(workspace, "save_service_catalog", SERVICE_SAVE_TIMEOUT, checked);
  } catch (failure) {
    return Promise.reject(failure);
  }
}

/** Saves the product list after checking it against the workspace's products. */
export function persistProductCatalog(workspace: Workspace, products: readonly Product[]): Promise<void> {
  try {
    const checked = checkProductCatalog(products, (workspace.state.products ?? []) as Product[], true);
    return sendCatalog(workspace, "save_product_catalog", PRODUCT_SAVE_TIMEOUT, checked);
  } catch (failure) {
    return Promise.reject(failure);
  }
}

/** The workspace as stored, with the catalogs applied. */
export async function storedCatalogWorkspace(): Promise<Workspace> {
  return applyCatalogs(await backend().stored<Workspace>());
}

/** The workspace as stored once a save of unknown outcome has answered, with the catalogs applied. */
export async function storedWorkspaceAfter(timeout: CatalogSaveTimeout): Promise<Workspace> {
  await timeout.settled;
  return storedCatalogWorkspace();
}

