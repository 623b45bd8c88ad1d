// The workspace's pages and how the navigation groups them.
import { Box, CalendarDays, FileText, LayoutDashboard, Package, Settings, Users, Wrench, type LucideIcon } from "lucide-react";

export type PageId =
  | "overview"
  | "requests"
  | "orders"
  | "calendar"
  | "clients"
  | "employees"
  | "assets"
  | "products"
  | "maintenance"
  | "reports"
  | "services"
  | "zones"
  | "settings"
  | "quotations"
  | "invoices";

export interface Page {
  id: PageId;
  title: string;
}

/** The pages in shortcut order: the first seven answer Alt+Ctrl+1 to 7. */
export const PAGES: readonly Page[] = [
  { id: "overview", title: "Overview" },
  { id: "requests", title: "Service Requests" },
  { id: "orders", title: "Work Orders" },
  { id: "calendar", title: "Calendar" },
  { id: "clients", title: "Clients" },
  { id: "employees", title: "Employees" },
  { id: "assets", title: "Equipment" },
  { id: "products", title: "Products" },
  { id: "maintenance", title: "Preventive Maintenance" },
  { id: "reports", title: "Reports & Analytics" },
  { id: "services", title: "Services" },
  { id: "zones", title: "Service Zones" },
  { id: "settings", title: "Workspace Settings" },
];

const BILLING_TITLE = "Billing";

export interface NavGroup {
  id: string;
  label: string;
  icon: LucideIcon;
  pages: readonly { id: PageId; label: string }[];
}

export const NAV_GROUPS: readonly NavGroup[] = [
  { id: "overview", label: "Overview", icon: LayoutDashboard, pages: [{ id: "overview", label: "Overview" }] },
  {
    id: "work",
    label: "Work Orders",
    icon: Wrench,
    pages: [
      { id: "orders", label: "Work Orders" },
      { id: "requests", label: "Requests" },
    ],
  },
  {
    id: "schedule",
    label: "Schedule",
    icon: CalendarDays,
    pages: [
      { id: "calendar", label: "Calendar" },
      { id: "maintenance", label: "Maintenance" },
    ],
  },
  { id: "clients", label: "Clients", icon: Users, pages: [{ id: "clients", label: "Clients" }] },
  { id: "employees", label: "Employees", icon: Users, pages: [{ id: "employees", label: "Employees" }] },
  {
    id: "services",
    label: "Services",
    icon: Wrench,
    pages: [
      { id: "services", label: "Services" },
      { id: "zones", label: "Service Zones" },
    ],
  },
  { id: "equipment", label: "Equipment", icon: Box, pages: [{ id: "assets", label: "Equipment" }] },
  { id: "products", label: "Products", icon: Package, pages: [{ id: "products", label: "Products" }] },
  {
    id: "billing",
    label: "Billing",
    icon: FileText,
    pages: [
      { id: "quotations", label: "Quotations" },
      { id: "invoices", label: "Invoices" },
    ],
  },
  { id: "reports", label: "Reports", icon: FileText, pages: [{ id: "reports", label: "Reports" }] },
];

export const NAV_FOOTER_GROUPS: readonly NavGroup[] = [
  { id: "settings", label: "Settings", icon: Settings, pages: [{ id: "settings", label: "Settings" }] },
];

/** The title of a page: billing pages read "Billing", an unknown page "Overview". */
export function pageTitle(page: string): string {
  if (page === "quotations" || page === "invoices") return BILLING_TITLE;
  return PAGES.find((entry) => entry.id === page)?.title ?? "Overview";
}

/** The first group, main groups before the footer group, that holds the page. */
export function groupOfPage(page: string): NavGroup | undefined {
  return [...NAV_GROUPS, ...NAV_FOOTER_GROUPS].find((group) => group.pages.some((entry) => entry.id === page));
}
