// The catalogs as every screen sees a workspace taken in: services and products
// upgraded to their current layouts, zones named and every record's zone assigned.
import type { Workspace } from "../state/workspace";
import { migrateProducts, type Product } from "./products";
import { migrateRegistry } from "./registry";
import { migrateServices, type Service } from "./services";
import { assignZones } from "./serviceZones";

/** The workspace with its equipment and zones migrated (unnamed zones named) and every record's zone assigned. */
export function applyRegistry(workspace: Workspace): Workspace {
  const registry = migrateRegistry(workspace.state);
  return { ...workspace, state: assignZones({ ...workspace.state, ...registry }) };
}

/** The workspace with its services upgraded to the current catalog version. */
export function applyServiceCatalog(workspace: Workspace): Workspace {
  return { ...workspace, state: { ...workspace.state, services: migrateServices((workspace.state.services ?? []) as Service[]) } };
}

/** The workspace with its products upgraded to the current stock schema. */
export function applyProductCatalog(workspace: Workspace): Workspace {
  const products = migrateProducts((workspace.state.products ?? []) as Product[]);
  return { ...workspace, state: { ...workspace.state, products } };
}

/** The service, product and registry applies, in that order. */
export function applyCatalogs(workspace: Workspace): Workspace {
  return applyRegistry(applyProductCatalog(applyServiceCatalog(workspace)));
}
