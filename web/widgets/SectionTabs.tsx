import type { KeyboardEvent } from "react";

type SectionTabsProps = { names: readonly string[]; section: number; change: (index: number) => void; label?: string };

/** The tab a key press on a tab selects, or none for other keys. */
function tabForKey(key: string, current: number, count: number): number | null {
  switch (key) {
    case "ArrowRight":
      return (current + 1) % count;
    case "ArrowLeft":
      return (current - 1 + count) % count;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

/** The tab strip of the sectioned editors. */
export function SectionTabs({ names, section, change, label = "Profile Sections" }: SectionTabsProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const next = tabForKey(event.key, section, names.length);
    if (next === null) return;
    event.preventDefault();
    change(next);
  };
  return (
    <div className="product-tabs people-tabs" role="tablist" aria-label={label}>
      {names.map((name, index) => (
        <button
          key={name}
          type="button"
          role="tab"
          aria-selected={index === section}
          onClick={() => change(index)}
          onKeyDown={onKeyDown}
        >
          {name}
        </button>
      ))}
    </div>
  );
}
