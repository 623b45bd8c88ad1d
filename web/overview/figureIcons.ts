import { CalendarDays, ClipboardList, FileText, Repeat2, type LucideIcon } from "lucide-react";
import type { FigureId } from "./overviewSummary";

export const FIGURE_ICONS: Record<FigureId, LucideIcon> = {
  today: CalendarDays,
  unassigned: ClipboardList,
  overdue: Repeat2,
  reports: FileText,
};
