// @vitest-environment jsdom
import { fireEvent, screen } from "@testing-library/react";
import type { JsonRecord } from "../../rules/values/json";
import { MAINTENANCE_SCHEMA, PRODUCT_SCHEMA, WORK_ORDER_SCHEMA } from "../../rules/state/recordSchemas";
import { describeOddRecordPages } from "../../screenContract/oddRecordPages.fixture";
import { reportWorkspace } from "./reports.fixture";
import { REPORT_CATEGORIES } from "./reportRows";
import { ReportsScreen } from "./ReportsScreen";

// Each category of the reports page, chosen from the page as first drawn.
const categories = () => REPORT_CATEGORIES.map((category) => () => void fireEvent.change(screen.getByLabelText("Report Category"), { target: { value: category } }));

// The records of a family the report workspace holds, the richest first.
const held = (list: "orders" | "products" | "maintenance") => (state: ReturnType<typeof reportWorkspace>) => state[list] as JsonRecord[];

describeOddRecordPages([
  { page: "Reports (work orders)", Screen: ReportsScreen, schema: WORK_ORDER_SCHEMA, state: reportWorkspace, records: held("orders"), sound: "WO-0002", views: categories },
  { page: "Reports (products)", Screen: ReportsScreen, schema: PRODUCT_SCHEMA, state: reportWorkspace, records: held("products"), sound: "PRD-0002", views: categories },
  { page: "Reports (maintenance)", Screen: ReportsScreen, schema: MAINTENANCE_SCHEMA, state: reportWorkspace, records: held("maintenance"), sound: "Monthly filter", views: categories },
]);
