import { ArrowRight } from "lucide-react";

/** An arrow pointing the way the page reads: to the right, or to the left in a right-to-left page. */
export function ForwardArrow() {
  return <ArrowRight className="forward-arrow" size={16} aria-hidden="true" />;
}
