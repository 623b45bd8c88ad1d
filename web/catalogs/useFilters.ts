import { useState } from "react";

/** A directory's filters; `resetKey` changes with any of them, so that the table returns to page 1. */
export function useFilters<Filters extends object>(initial: Filters, cleared: Filters = initial) {
  const [filters, setFilters] = useState(initial);
  return {
    filters,
    filter: (change: Partial<Filters>) => setFilters((current) => ({ ...current, ...change })),
    clear: () => setFilters(cleared),
    resetKey: JSON.stringify(filters),
  };
}
