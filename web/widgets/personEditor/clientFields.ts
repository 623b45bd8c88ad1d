// The fields of the client editor: the caption each control shows, a value in
// the owner's words, and how a contact is known; the keys the editor sends as
// it read them are named beside.
import { captionedFields, pictureField, tickedField, type EditorFields } from "../../rules/editing/editorFields";
import { isRecord, textOf } from "../../rules/values/json";
import { fieldId } from "./clientForm";

/** The keys of a client the editor sends as it read them (its zone follows from its city). */
export const CLIENT_KEPT_FIELDS: readonly string[] = ["id", "number", "mobile", "passId", "createdAt", "updatedAt", "zoneId", "zoneName"];

// A service address by its lines and city.
const shownAddress = (value: unknown) =>
  isRecord(value) ? [value.addressLine1, value.addressLine2, value.city].map(textOf).filter((line) => line.trim() !== "").join(", ") || "(empty)" : "(empty)";

/** The client editor's fields. */
export const CLIENT_FIELDS: EditorFields = {
  ...captionedFields({
  clientType: "Client Type",
  companyName: "Business / Company Name (Optional)",
  name: "Full Name",
  nic: "NIC Number",
  gender: "Gender (Optional)",
  phone: "Primary Number",
  secondaryPhone: "Secondary Number (Optional)",
  email: "Email Address (Optional)",
  addressLine1: "Address Line 01",
  addressLine2: "Address Line 02 (Optional)",
  city: "City",
  }),
  profilePhoto: pictureField("Profile Picture"),
  sameAsMain: tickedField("Same As Main Address"),
  serviceAddress: { caption: "Service Address", shown: shownAddress, focus: fieldId("serviceAddress.addressLine1") },
  contacts: {
    caption: "Additional Contacts",
    focus: fieldId("contacts"),
    entry: {
      name: (contact) => (isRecord(contact) && textOf(contact.name).trim() !== "" ? `Contact ${textOf(contact.name)}` : "A contact"),
      parts: {
        name: { caption: "Contact Name" },
        phone: { caption: "Mobile Phone" },
        email: { caption: "Email Address (Optional)" },
        role: { caption: "Contact Role (Optional)" },
      },
      focus: (at, part) => fieldId(`contacts.${at}.${part}`),
    },
  },
};
