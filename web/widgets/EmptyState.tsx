import { ClipboardList } from "lucide-react";

type EmptyStateProps = { title?: string; detail?: string };

/** The block shown where a list has nothing yet. */
export function EmptyState({
  title = "A little space for what’s next.",
  detail = "Your records will appear here.",
}: EmptyStateProps) {
  return (
    <div className="empty">
      <ClipboardList size={32} />
      <h3>{title}</h3>
      <p>{detail}</p>
    </div>
  );
}
