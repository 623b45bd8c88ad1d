import type { ScreenProps } from "../../screenContract/screenProps";
import { RequestOrderDirectory } from "./RequestOrderDirectory";

// One page component per list, so that moving between the two pages starts the
// directory afresh; a new overview filter does too.

export function RequestsPage({ workspace, open, initialFilter }: ScreenProps) {
  return <RequestOrderDirectory key={initialFilter} kind="requests" workspace={workspace} open={open} initialFilter={initialFilter} />;
}

export function OrdersPage({ workspace, open, initialFilter }: ScreenProps) {
  return <RequestOrderDirectory key={initialFilter} kind="orders" workspace={workspace} open={open} initialFilter={initialFilter} />;
}
