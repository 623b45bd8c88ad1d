// The bar of a pager's buttons. "Next" pressed on the last page but one, or
// "Previous" on the second, disables the very button that has the focus: the
// focus goes on to the nearest control of the bar that stays (the page number
// shown, or the button of the other way), as for every control disabled while
// it holds the focus (`focusHandOff`).
import type { ReactNode } from "react";

export function Pager({ className, children }: { className: string; children: ReactNode }) {
  return <div className={className}>{children}</div>;
}
