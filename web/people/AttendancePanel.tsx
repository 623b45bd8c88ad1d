import { useEffect, useMemo, useState } from "react";
import { Clock } from "lucide-react";
import type { Workspace } from "../rules/state/workspace";
import { formatMoney } from "../rules/values/amounts";
import { buildAttendanceEntry, clockInOut, isClockEntry, storedStandardMinutes } from "../rules/people/attendance";
import type { AttendanceEntry, Employee } from "../rules/state/storedRecords";
import { colomboDate } from "../rules/values/dates";
import { fail } from "../rules/values/failure";
import { textOf, withRecord } from "../rules/values/json";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { Field } from "../widgets/Field";
import { AttendanceDetails } from "./AttendanceDetails";
import { clockText, dailyRows, earlierOpenShifts, formatDuration, liveEntries, monthlyTotals, openEntries, parseWorkdayMinutes, workdayText, type DailyRow } from "./attendanceModel";
import type { PeopleCommit } from "./usePeopleCommit";
import { useAttendanceRunner } from "./useAttendanceRunner";
import { MessageLine } from "../widgets/MessageLine";

type AttendancePanelProps = { workspace: Workspace; commit: PeopleCommit; notify: (text: string) => void };

/** The live clock, the day's attendance and the month's totals. */
export function AttendancePanel({ workspace, commit, notify }: AttendancePanelProps) {
  const state = workspace.state;
  const employees = useMemo(() => (state.employees ?? []) as Employee[], [state.employees]);
  const stored = useMemo(() => (state.attendance ?? []) as AttendanceEntry[], [state.attendance]);
  const standardMinutes = storedStandardMinutes(state.attendanceStandardMinutes);
  const [now, setNow] = useState(() => Date.now());
  const [day, setDay] = useState(() => colomboDate(Date.now()));
  const [month, setMonth] = useState(() => colomboDate(Date.now()).slice(0, 7));
  const [search, setSearch] = useState("");
  const [workday, setWorkday] = useState(() => workdayText(standardMinutes));
  const [workdayOpen, setWorkdayOpen] = useState(false);
  const [details, setDetails] = useState<AttendanceEntry | null>(null);
  const { run, busy, message, messageTurn } = useAttendanceRunner();

  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);

  const today = colomboDate(now);
  const live = useMemo(() => liveEntries(stored, now), [stored, now]);
  const open = openEntries(stored);
  const rows = dailyRows({ employees, entries: live, day, today, search });
  const monthView = monthlyTotals(employees, live, month);
  const nameOf = (id: string) => textOf(employees.find((employee) => employee.id === id)?.name);

  const clock = (employee: Employee, direction: "in" | "out") =>
    run(async () => {
      const entry = clockInOut(stored, employee, direction, Date.now(), standardMinutes);
      await commit({ attendance: withRecord(stored, entry) });
      setNow(Date.now());
      notify(direction === "in" ? "Employee Clocked In" : "Employee Clocked Out");
    });

  const mark = (employee: Employee, status: string) =>
    run(async () => {
      if (day > today) fail("Attendance Cannot Be Marked In The Future.");
      const existing = stored.find((entry) => entry.employeeId === employee.id && entry.date === day);
      if (existing && isClockEntry(existing)) fail("Clock Records Cannot Be Replaced With Absence Or Leave.");
      const entry = buildAttendanceEntry({ employeeId: employee.id, date: day, status, checkIn: "", checkOut: "", overtime: "0" }, employee, existing);
      await commit({ attendance: withRecord(stored, entry) });
      notify("Attendance Saved");
    });

  const saveWorkday = () =>
    run(async () => {
      await commit({ attendanceStandardMinutes: parseWorkdayMinutes(workday) });
      notify("Workday Saved");
    });

  const columns: DirectoryColumn<DailyRow>[] = [
    { label: "Employee ID", value: (row) => textOf(row.employee.number) },
    {
      label: "Employee",
      value: (row) => (
        <button type="button" className="text-button attendance-name" disabled={!row.entry} onClick={() => row.entry && setDetails(row.entry)}>
          {textOf(row.employee.name)}
        </button>
      ),
    },
    { label: "Status", value: (row) => <span className={row.clockedIn ? "attendance-state clocked-in" : "attendance-state"}>{row.status}</span> },
    { label: "Worked Hours", value: (row) => row.worked },
    {
      label: "Action",
      pinned: true,
      value: (row) => (
        <div className="attendance-actions">
          {row.clock && (
            <button
              type="button"
              className={row.clockedIn ? undefined : "primary"}
              disabled={busy || row.clock.blocked}
              onClick={() => void clock(row.employee, row.clockedIn ? "out" : "in")}
            >
              {row.clock.label}
            </button>
          )}
          {row.marksAbsence && (
            <select aria-label={`${textOf(row.employee.number)} Attendance Status`} value="" disabled={busy} onChange={(event) => void mark(row.employee, event.target.value)}>
              <option value="" disabled>
                Mark absence / leave
              </option>
              <option>Absent</option>
              <option>Leave</option>
            </select>
          )}
          {row.entry && (
            <button type="button" onClick={() => setDetails(row.entry ?? null)}>
              Details
            </button>
          )}
        </div>
      ),
    },
  ];

  return (
    <div className="attendance-panel">
      <section className="panel attendance-clock" aria-label="Live Attendance">
        <div>
          <span className="eyebrow">LIVE ATTENDANCE · SRI LANKA TIME</span>
          <h2>
            <Clock size={22} aria-hidden="true" /> <time dir="ltr">{clockText(now)}</time>
          </h2>
          <p className="people-muted">Clock times are captured automatically. Clock out to finish the workday. Hours and overtime update automatically.</p>
        </div>
        <div className="attendance-open-count">
          <strong>{open.length}</strong>
          <span>Clocked in</span>
        </div>
        <button type="button" aria-expanded={workdayOpen} onClick={() => setWorkdayOpen(!workdayOpen)}>
          Workday Settings
        </button>
        {workdayOpen && (
          <div className="attendance-workday">
            <Field label="Regular Workday (Hours)">
              <input type="number" min={0.5} max={24} step={0.25} value={workday} onChange={(event) => setWorkday(event.target.value)} />
            </Field>
            <button type="button" className="primary" disabled={busy} onClick={() => void saveWorkday()}>
              Save Workday
            </button>
            <p className="people-muted">Overtime is worked time above the saved daily threshold. Changes apply to new clock records.</p>
          </div>
        )}
      </section>
      {earlierOpenShifts(employees, stored, today).map(({ entry, employee }) => (
        <div key={entry.id} className="attendance-open-shift" role="status">
          <span>
            {textOf(employee.name)} · Open shift from {entry.date}
          </span>
          <button type="button" disabled={busy} onClick={() => void clock(employee, "out")}>
            Clock Out {textOf(employee.name)}
          </button>
        </div>
      ))}
      <section className="panel people-directory" aria-label="Daily Attendance">
        <div className="people-toolbar">
          <Field label="Date">
            <input type="date" aria-label="Attendance Date" max={today} value={day} onChange={(event) => setDay(event.target.value)} />
          </Field>
          <Field label="Search">
            <input aria-label="Search Attendance" placeholder="Employee ID, Name or Mobile…" value={search} onChange={(event) => setSearch(event.target.value)} />
          </Field>
          <button
            type="button"
            onClick={() => {
              setDay(today);
              setSearch("");
            }}
          >
            Today
          </button>
        </div>
        <MessageLine message={message} turn={messageTurn} />
        <DirectoryTable rows={rows.map((row) => ({ ...row, id: row.employee.id }))} columns={columns} label="Daily Attendance" empty="No matching employees." resetKey={`${day}\u0000${search}`} />
      </section>
      <section className="panel people-directory" aria-label="Monthly Timesheet Summary">
        <div className="attendance-month-bar">
          <h2>Monthly Timesheet Summary</h2>
          <Field label="Month">
            <input type="month" aria-label="Timesheet Month" value={month} onChange={(event) => setMonth(event.target.value)} />
          </Field>
        </div>
        {monthView.rows.length === 0 ? (
          <p className="people-muted">No worked hours recorded this month.</p>
        ) : (
          <div className="table-scroll">
            <table className="clean-directory-table" aria-label="Monthly Timesheet">
              <thead>
                <tr>
                  <th scope="col">Employee</th>
                  <th scope="col">Regular Hours</th>
                  <th scope="col">Overtime</th>
                  <th scope="col">Worked Hours</th>
                  {monthView.priced && <th scope="col">Estimated Labor Cost</th>}
                </tr>
              </thead>
              <tbody>
                {monthView.rows.map((row) => (
                  <tr key={row.employee.id}>
                    <td>
                      {textOf(row.employee.number)} · {textOf(row.employee.name)}
                    </td>
                    <td>{formatDuration(row.regularMinutes)}</td>
                    <td>{formatDuration(row.overtimeMinutes)}</td>
                    <td>{formatDuration(row.totalMinutes)}</td>
                    {monthView.priced && <td>{row.payoutCents === null ? "" : formatMoney(row.payoutCents, "LKR")}</td>}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>
      {details && <AttendanceDetails entry={live.find((entry) => entry.id === details.id) ?? details} name={nameOf(details.employeeId)} close={() => setDetails(null)} />}
    </div>
  );
}
