/** The class a status takes: lower case with hyphens for spaces ("In Progress" → "in-progress"). */
export function statusClass(value: string): string {
  return value.toLowerCase().replaceAll(" ", "-");
}

/** A status with its coloured dot. */
export function StatusBadge({ value }: { value: string }) {
  return (
    <span className={`badge ${statusClass(value)}`}>
      <i />
      {value}
    </span>
  );
}
