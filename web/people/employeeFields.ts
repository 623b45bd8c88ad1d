// The fields of the employee editor: the caption each control shows and a
// value in the owner's words; the keys the editor sends as it read them are
// named beside.
import { captionedFields, pictureField, STATUS_FIELD, type EditorFields } from "../rules/editing/editorFields";

/** The keys of an employee the editor sends as it read them (the zone follows from the city, the cost in cents from the typed cost). */
export const EMPLOYEE_KEPT_FIELDS: readonly string[] = [
  "id", "number", "role", "hourlyLaborCostCents", "emergencyName", "emergencyPhone", "emergencyRelationship", "createdAt", "updatedAt", "zoneId", "zoneName",
];

/** The employee editor's fields. */
export const EMPLOYEE_FIELDS: EditorFields = {
  ...captionedFields({
  name: "Employee Name",
  email: "Employee Email",
  nic: "NIC Number",
  gender: "Gender",
  phone: "Primary Number",
  secondaryPhone: "Secondary Number (Optional)",
  addressLine1: "Address Line 01",
  addressLine2: "Address Line 02 (Optional)",
  city: "City",
  postalCode: "Postal Code",
  roles: "Position / Role",
  skills: "Skills / Specializations (Optional)",
  certification: "Certification / Qualification (Optional)",
  certificationExpiry: "Certification Expiry (Optional)",
  hourlyLaborCost: "Hourly Labor Cost (Optional)",
  }),
  active: STATUS_FIELD,
  profilePhoto: pictureField("Profile Picture"),
};
