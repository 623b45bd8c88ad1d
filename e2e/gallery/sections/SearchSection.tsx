import { useState } from "react";
import { DetectedZone } from "../../../web/widgets/DetectedZone";
import { SearchSelect } from "../../../web/widgets/SearchSelect";
import { SectionTabs } from "../../../web/widgets/SectionTabs";
import { SRI_LANKA_CITIES } from "../../../web/rules/values/cities";

type City = { id: string; name: string };

const CITY_OPTIONS: City[] = SRI_LANKA_CITIES.map((name) => ({ id: name, name }));
const SECTIONS = ["Profile", "Contacts", "Sites", "History"];
const ZONES = {
  serviceZones: [
    { id: "zone-a", name: "Zone A - Colombo South", cities: ["Dehiwala", "Mount Lavinia", "Colombo 06"] },
    { id: "zone-b", name: "Zone B - South Coast", cities: ["Galle", "Hikkaduwa", "Unawatuna"] },
  ],
};

export function SearchSection() {
  const [text, setText] = useState("");
  const [city, setCity] = useState<City | null>(null);
  const [section, setSection] = useState(0);
  return (
    <section className="panel" data-testid="search">
      <h2>Search-select and section tabs</h2>
      <div className="gallery-grid">
        <SearchSelect
          label="City"
          value={text}
          selectedId={city?.id ?? ""}
          options={CITY_OPTIONS}
          renderOption={(option) => option.name}
          onChange={(typed) => {
            setText(typed);
            setCity(null);
          }}
          onSelect={(option) => {
            setText(option.name);
            setCity(option);
          }}
          placeholder="Select a city"
          empty="No matching cities"
        />
        <DetectedZone state={ZONES} city={city?.name ?? ""} detected />
        <DetectedZone state={ZONES} city={city?.name ?? ""} />
      </div>
      <p className="gallery-output" data-testid="chosen-city">
        {city ? `Chosen: ${city.name}` : "No city chosen"}
      </p>
      <SectionTabs names={SECTIONS} section={section} change={setSection} />
      <p className="gallery-output" data-testid="chosen-section">
        Section: {SECTIONS[section]}
      </p>
    </section>
  );
}
