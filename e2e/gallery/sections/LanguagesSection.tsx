import { textDirection } from "../../../web/rules/state/settings";
import { LANGUAGE_NAMES } from "../../../web/settings/languages";
import { translateLabel } from "../../../web/settings/translateLabel";

const SAMPLE_LABELS = ["Business profile", "Overview", "Service Requests", "Save changes", "Monday"];

export function LanguagesSection() {
  return (
    <section className="panel" data-testid="languages">
      <h2>Interface languages</h2>
      <div className="table-scroll">
        <table aria-label="Interface languages">
          <thead>
            <tr>
              <th>LANGUAGE</th>
              {SAMPLE_LABELS.map((label) => (
                <th key={label}>{label.toUpperCase()}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {LANGUAGE_NAMES.map(([code, name]) => (
              <tr key={code} lang={code} dir={textDirection(code, "auto")} data-language={code}>
                <td>{name}</td>
                {SAMPLE_LABELS.map((label) => (
                  <td key={label}>{translateLabel(code, label)}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
