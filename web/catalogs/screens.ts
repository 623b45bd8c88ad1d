// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";
import { ServiceZonesScreen } from "./ZonesScreen";

export const screens: FeatureScreens = { pages: { assets: EquipmentScreen, zones: ServiceZonesScreen, services: ServicesScreen, products: ProductsScreen }, dialogs: {} };
