import type { ReactNode } from "react";

type CatalogHeadingProps = { title: string; line: string; children?: ReactNode };

/** The page's eyebrow, title, one-line purpose and primary action. */
export function CatalogHeading({ title, line, children }: CatalogHeadingProps) {
  return (
    <div className="page-heading catalog-heading">
      <div>
        <span className="eyebrow">QUORIN / WORKSPACE</span>
        <h1>{title}</h1>
        <p>{line}</p>
      </div>
      {children && <div className="actions">{children}</div>}
    </div>
  );
}
