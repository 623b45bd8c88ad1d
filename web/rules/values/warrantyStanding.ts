// Where a warranty stands on a day, by its expiry date: the one reading that
// equipment and supplied products share.
import { daysBetween } from "./dates";

/** How many days before its expiry a warranty counts as expiring soon. */
const EXPIRING_SOON_DAYS = 60;

export type WarrantyStanding = "Expired" | "Expiring Soon" | "Under Warranty" | "Invalid Warranty Date.";

/** The standing of a warranty that ends on `expiry`, on the business day `today`. */
export function warrantyStanding(expiry: string, today: string): WarrantyStanding {
  const days = daysBetween(today, expiry);
  if (days === null) return "Invalid Warranty Date.";
  if (days < 0) return "Expired";
  return days <= EXPIRING_SOON_DAYS ? "Expiring Soon" : "Under Warranty";
}
