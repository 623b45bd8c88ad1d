import type { ReactNode } from "react";
import "./widgets.css";

const CARD_NAMES = ["Equipment", "Products", "Team"] as const;

type ResourceCardsProps = {
  /** The Equipment, Products and Team cards, in that order. */
  children: readonly [ReactNode, ReactNode, ReactNode];
  active: number;
  change: (index: number) => void;
};

/** The three resource cards side by side; in a narrow window a switch shows one at a time. */
export function ResourceCards({ children, active, change }: ResourceCardsProps) {
  return (
    <div className="resources-group">
      <div className="resource-switch segmented" role="group" aria-label="Resource cards">
        {CARD_NAMES.map((name, index) => (
          <button key={name} type="button" aria-pressed={index === active} onClick={() => change(index)}>
            {name}
          </button>
        ))}
      </div>
      <div className="resource-grid">
        {children.map((card, index) => (
          <div key={CARD_NAMES[index]} className="resource-slot" data-active={index === active}>
            {card}
          </div>
        ))}
      </div>
    </div>
  );
}
