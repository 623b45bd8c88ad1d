import { ArrowUpRight, CalendarDays, Clock3 } from "lucide-react";
import type { JsonRecord } from "../rules/values/json";
import type { ScreenProps } from "../screenContract/screenProps";

const text = (value: unknown) => (typeof value === "string" ? value : "");

/** The next upcoming visit, or a way to the first one. */
export function UpNext({ visit, screen }: { visit: JsonRecord | null; screen: ScreenProps }) {
  return (
    <section className="panel up-next" aria-label="Up next">
      <span className="eyebrow">✧ UP NEXT</span>
      {visit ? (
        <>
          <h2>{screen.name("clients", text(visit.clientId))}</h2>
          <p className="up-next-service">{text(visit.serviceName)}</p>
          <p className="up-next-when">
            <Clock3 size={18} aria-hidden="true" />
            <span>
              {text(visit.date)} · {text(visit.time)}
            </span>
          </p>
          <p className="up-next-employee">{screen.name("employees", text(visit.employeeId))}</p>
          <button type="button" className="primary" onClick={() => screen.open("orders", visit)}>
            Open work order <ArrowUpRight size={15} aria-hidden="true" />
          </button>
        </>
      ) : (
        <>
          <CalendarDays className="next-illustration" size={40} aria-hidden="true" />
          <h2>No upcoming visits</h2>
          <p>Your next service visit will appear here.</p>
          <button type="button" className="primary" onClick={() => screen.newRequest()}>
            Create a service request <ArrowUpRight size={15} aria-hidden="true" />
          </button>
        </>
      )}
    </section>
  );
}
