import { Fragment, type ReactNode } from "react";
import { Dialog } from "./Dialog";
import { hasValue } from "./hasValue";

export type DetailPair = readonly [label: string, value: ReactNode];

type SavedDetailsCardProps = {
  title: string;
  fields: readonly DetailPair[];
  close: () => void;
  children?: ReactNode;
  /** Buttons shown before "Close". */
  actions?: ReactNode;
};

/** A read-only dialog listing a saved record's filled-in fields. */
export function SavedDetailsCard({ title, fields, close, children, actions }: SavedDetailsCardProps) {
  const shown = fields.filter(([, value]) => hasValue(value));
  return (
    <Dialog title={title} close={close} className="saved-details-card">
      <div className="dialog-body">
        <dl>
          {shown.map(([label, value], index) => (
            <Fragment key={index}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </Fragment>
          ))}
        </dl>
        {children}
      </div>
      <div className="dialog-actions">
        {actions}
        <button type="button" onClick={() => close()}>
          Close
        </button>
      </div>
    </Dialog>
  );
}
