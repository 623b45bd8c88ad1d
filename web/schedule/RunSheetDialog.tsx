import { useState } from "react";
import { PdfDownload } from "../widgets/PdfDownload";
import { colomboToday } from "../rules/values/dates";
import { Dialog } from "../widgets/Dialog";
import { Field } from "../widgets/Field";
import type { DialogProps } from "../screenContract/featureScreens";
import "./calendar.css";

/** The day's run sheet: a date (today as the calendar counts it), and its PDF saved through the save dialog; stays open after a download. */
export function RunSheetDialog({ close }: Pick<DialogProps, "close">) {
  const [date, setDate] = useState(() => colomboToday());
  return (
    <Dialog title="Daily Run Sheets" className="run-sheet-dialog" close={close}>
      <div className="dialog-body">
        <Field label="Date">
          <input type="date" dir="ltr" placeholder="ex: 2026-11-19" value={date} onChange={(event) => setDate(event.target.value)} />
        </Field>
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={close}>
          Cancel
        </button>
        {date && (
          <PdfDownload href={`/api/run-sheet?date=${encodeURIComponent(date)}`} className="primary">
            Download Run Sheet PDF
          </PdfDownload>
        )}
      </div>
    </Dialog>
  );
}
