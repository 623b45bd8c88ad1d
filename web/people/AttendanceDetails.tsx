import { isClockEntry } from "../rules/people/attendance";import type { AttendanceEntry } from "../rules/state/storedRecords";
import { Dialog } from "../widgets/Dialog";
import { sessionTime, storedDurationText } from "./attendanceModel";

type AttendanceDetailsProps = { entry: AttendanceEntry; name: string; close: () => void };

/** One day of one employee: its sessions, or its typed times, and its totals. */
export function AttendanceDetails({ entry, name, close }: AttendanceDetailsProps) {
  const clocked = isClockEntry(entry);
  return (
    <Dialog title="Attendance Details" close={close}>
      <div className="dialog-body attendance-details">
        <h3>{name}</h3>
        <p>
          {entry.date} · {entry.status}
        </p>
        {clocked ? (
          <>
            <p>Regular threshold: {storedDurationText(entry.standardMinutes)}</p>
            <table aria-label="Clock Sessions">
              <thead>
                <tr>
                  <th scope="col">Clock In</th>
                  <th scope="col">Clock Out</th>
                </tr>
              </thead>
              <tbody>
                {(entry.sessions ?? []).map((session) => (
                  <tr key={session.start}>
                    <td>{sessionTime(session.start)}</td>
                    <td>{session.end ? sessionTime(session.end) : "Currently Clocked In"}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </>
        ) : (
          <p>{[entry.checkIn, entry.checkOut].filter(Boolean).join(" – ")}</p>
        )}
        <p>
          Worked: {storedDurationText(entry.totalMinutes)} · Overtime: {storedDurationText(entry.overtimeMinutes)}
        </p>
      </div>
      <div className="dialog-actions">
        <button type="button" onClick={close}>
          Close
        </button>
      </div>
    </Dialog>
  );
}
