// The pages and dialogs this folder draws, by page id and dialog kind.
import type { FeatureScreens } from "../screenContract/featureScreens";
import { ClientsScreen } from "./ClientsScreen";
import { EmployeesScreen } from "./EmployeesScreen";

export const screens: FeatureScreens = { pages: { clients: ClientsScreen, employees: EmployeesScreen }, dialogs: {} };
