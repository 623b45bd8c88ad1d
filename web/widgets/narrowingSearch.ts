// A search typed letter by letter into a long list. A row that holds a text
// holds every part of it, so the rows of a search are found among the rows
// of any earlier search it contains: each letter typed looks only through the
// last result, and the rows of the latest searches are kept for the letters
// taken back.

const LATEST_SEARCHES = 16;

/**
 * A search of lists of rows by `holds(row, needle)`, which must keep a row for
 * a needle only when it keeps it for every part of that needle. The search
 * gives the rows that hold a needle, in their order (all of them for the empty
 * needle), and remembers the rows of the latest needles of each list.
 */
export function narrowingSearch<Row>(holds: (row: Row, needle: string) => boolean): (rows: readonly Row[], needle: string) => readonly Row[] {
  const latestFinds = new WeakMap<readonly Row[], Map<string, readonly Row[]>>();
  return (rows, needle) => {
    if (needle === "") return rows;
    let finds = latestFinds.get(rows);
    if (!finds) {
      finds = new Map();
      latestFinds.set(rows, finds);
    }
    let found = finds.get(needle);
    if (found) {
      finds.delete(needle);
    } else {
      let among = rows;
      for (const [earlier, rowsOfEarlier] of finds) if (rowsOfEarlier.length < among.length && needle.includes(earlier)) among = rowsOfEarlier;
      found = among.filter((row) => holds(row, needle));
      if (finds.size >= LATEST_SEARCHES) finds.delete(finds.keys().next().value!);
    }
    finds.set(needle, found);
    return found;
  };
}
