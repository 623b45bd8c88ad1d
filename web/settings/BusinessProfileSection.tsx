import { CURRENCY_CHOICES, currencyName } from "./currencies";
import { controlProps, draftText, DraftSearchSelect, SettingField, type DraftKit } from "./SettingControl";

export const BUSINESS_TYPES = [
  "Field services",
  "Equipment maintenance",
  "Air conditioning & refrigeration",
  "Electrical services",
  "Plumbing",
  "CCTV & security systems",
  "Facilities management",
  "Cleaning & property care",
  "General maintenance",
  "Other",
];

const TEXT_LIMIT = 180;
const CURRENCY_LIMIT = 60;

export function BusinessProfileSection({ kit }: { kit: DraftKit }) {
  const { t, change } = kit;
  const text = (key: string) => ({
    ...controlProps(kit, key),
    value: draftText(kit, key),
    onChange: (event: { target: { value: string } }) => change(key, event.target.value),
  });
  const currencies = CURRENCY_CHOICES.map((code) => ({ code, name: currencyName(code, kit.language) }));
  return (
    <div className="settings-fields">
      <p className="settings-note">
        Your business details appear on service reports and client documents. Contact email is separate from your sign-in email.
      </p>
      <div className="form-grid">
        <SettingField kit={kit} fieldKey="name" label={t("Business name")} wide>
          <input {...text("name")} dir="auto" maxLength={TEXT_LIMIT} placeholder="Business name" />
        </SettingField>
        <DraftSearchSelect
          kit={kit}
          fieldKey="type"
          className="field wide"
          label={t("Business type")}
          value={draftText(kit, "type")}
          options={BUSINESS_TYPES}
          searchText={(option) => option}
          renderOption={(option) => option}
          onChange={(typed) => change("type", typed)}
          onSelect={(option) => change("type", option)}
          searchIcon={false}
          maxLength={TEXT_LIMIT}
          placeholder="Select or type business type"
          empty="Type your business type or choose Other."
        />
        <SettingField kit={kit} fieldKey="email" label={t("Contact email")}>
          <input {...text("email")} type="email" dir="ltr" placeholder="office@ceyloncooling.lk" />
        </SettingField>
        <SettingField kit={kit} fieldKey="phone" label={t("Phone number")}>
          <input {...text("phone")} type="tel" data-text-kind="phone" dir="ltr" placeholder="+94 77 123 4567" />
        </SettingField>
        <SettingField kit={kit} fieldKey="address" label={t("Business address")} wide>
          <textarea {...text("address")} dir="auto" rows={3} placeholder="Street address, city" />
        </SettingField>
        <SettingField kit={kit} fieldKey="website" label={t("Website")}>
          <input {...text("website")} inputMode="url" dir="ltr" placeholder="https://www.ceyloncooling.lk" />
        </SettingField>
        <DraftSearchSelect
          kit={kit}
          fieldKey="currency"
          className="field settings-currency"
          dir="ltr"
          label={t("Currency")}
          value={draftText(kit, "currency")}
          options={currencies}
          searchText={(option) => `${option.code} ${option.name}`}
          renderOption={(option) => (
            <span className="settings-currency-option">
              <b>{option.code}</b> {option.name}
            </span>
          )}
          onChange={(typed) => change("currency", typed.toUpperCase())}
          onSelect={(option) => change("currency", option.code)}
          maxLength={CURRENCY_LIMIT}
          placeholder="Select currency"
          empty="No matching currencies"
        />
      </div>
      <p className="settings-note">Currency changes the display label. Existing prices are not converted.</p>
    </div>
  );
}
