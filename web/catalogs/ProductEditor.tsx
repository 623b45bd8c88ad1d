import { useState } from "react";
import { PRODUCT_FIELDS } from "./catalogFields";
import type { FieldIssue } from "../rules/values/fieldIssues";
import { UNITS_OF_MEASURE, productFormIssues, type Product, type ProductForm } from "../rules/catalogs/products";
import { Dialog } from "../widgets/Dialog";
import { FieldConflicts } from "../widgets/FieldConflicts";
import type { OpenedForm } from "../widgets/useEditingRoad";
import { Field } from "../widgets/Field";
import { SectionTabs } from "../widgets/SectionTabs";
import { TypeOrSelect } from "../widgets/TypeOrSelect";
import { CatalogPicture, catalogPictureId } from "./CatalogPicture";
import { CATALOG_CURRENCY } from "./catalogRows";
import { ToggleChoice } from "./ToggleChoice";
import { useCatalogEditor } from "./useCatalogEditor";
import { EditorActions } from "./EditorParts";
import { MessageLine } from "../widgets/MessageLine";

const MESSAGE_ID = "product-editor-message";
const PRICING_FIELDS = ["purchaseCost", "sellingPrice", "availableStock", "lowStockAlert"];
const productFieldId = (key: string) => (key === "image" ? catalogPictureId(key) : `product-${key}`);
const productSectionOf = (field: string) => (PRICING_FIELDS.includes(field) ? 1 : field.startsWith("warranty") ? 2 : 0);
export const WARRANTY_SECTION = 2;

type ProductEditorProps<B> = {
  opened: OpenedForm<ProductForm, B>;
  reopen: () => Promise<OpenedForm<ProductForm, B> | undefined>;
  initialSection?: number;
  number: string;
  isNew: boolean;
  close: () => void;
  save: (form: ProductForm, opened: OpenedForm<ProductForm, B>) => Promise<unknown>;
};

/** The three-section editor of one product; only the current section is drawn, the form keeps every value. */
export function ProductEditor<B>({ opened, reopen, initialSection = 0, number, isNew, close, save }: ProductEditorProps<B>) {
  const [imageReading, setImageReading] = useState(false);
  const editor = useCatalogEditor({ opened, reopen, initialSection, fieldId: productFieldId, messageId: MESSAGE_ID, save, fields: PRODUCT_FIELDS, sectionOf: productSectionOf });
  const { form, section, setSection, text, change, textProps } = editor;
  const sections = ["Product Details", isNew ? "Pricing & Stock" : "Pricing", "Warranty"];

  const money = (key: string, label: string, placeholder: string) => (
    <Field label={label}>
      <span className="catalog-money">
        <span>{CATALOG_CURRENCY}</span>
        <input inputMode="decimal" aria-label={label} {...textProps(key, 40)} placeholder={placeholder} />
      </span>
    </Field>
  );

  const check = (): FieldIssue[] | string =>
    imageReading ? "Wait For The Selected Image To Finish." : productFormIssues(form, isNew ? null : (editor.openedForm as Product));

  return (
    <Dialog title={isNew ? "Add Product" : "Edit Product"} close={close} className="catalog-editor product-editor">
      <form ref={editor.formRef} noValidate onSubmit={(event) => editor.submit(event, check)}>
        <div className="dialog-body">
          <SectionTabs names={sections} section={section} change={setSection} label="Product Sections" />
          {section === 0 && (
            <div className="catalog-form-grid">
              <CatalogPicture
                label="Product Image (Optional)"
                subject="Product Image"
                previewName="Product Preview"
                value={text("image")}
                change={(image) => change("image", image)}
                reading={setImageReading}
                fieldKey="image"
              />
              <Field label="Product ID">
                <input value={number} readOnly placeholder="ex: PRD-0001" />
              </Field>
              <Field label="Product Code / SKU (Optional)">
                <input {...textProps("sku", 100)} placeholder="ex: CAM-2MP-OUT" />
              </Field>
              <Field label="Product Name">
                <input {...textProps("name", 180)} placeholder="ex: 2MP Outdoor CCTV Camera" />
              </Field>
              <TypeOrSelect
                label="Unit Of Measure (Optional)"
                value={text("unitOfMeasure")}
                options={UNITS_OF_MEASURE}
                change={(unit) => change("unitOfMeasure", unit)}
                id={productFieldId("unitOfMeasure")}
                maxLength={60}
              />
              <ToggleChoice
                label="Status"
                options={["Active", "Inactive"]}
                value={form.active === false ? "Inactive" : "Active"}
                choose={(status) => change("active", status === "Active")}
                id={productFieldId("active")}
              />
              <Field label="Description" wide>
                <textarea rows={3} {...textProps("description", 10_000)} placeholder="ex: Weatherproof infrared bullet camera with 20m night vision" />
              </Field>
            </div>
          )}
          {section === 1 && (
            <div className="catalog-form-grid">
              {money("purchaseCost", "Purchase Cost (Optional)", "ex: 5500.00")}
              {money("sellingPrice", "Selling Price", "ex: 8000.00")}
              {isNew && (
                <>
                  <h3 className="catalog-form-heading">Opening Stock</h3>
                  <Field label="Available Stock (Optional)">
                    <input inputMode="decimal" {...textProps("availableStock", 40)} placeholder="ex: 20" />
                  </Field>
                  <Field label="Low Stock Alert (Optional)">
                    <input inputMode="decimal" {...textProps("lowStockAlert", 40)} placeholder="ex: 5" />
                  </Field>
                </>
              )}
            </div>
          )}
          {section === WARRANTY_SECTION && (
            <div className="catalog-form-grid">
              <label className="catalog-check wide-cell">
                <input
                  type="checkbox"
                  id={productFieldId("warrantyEnabled")}
                  checked={form.warrantyEnabled === true}
                  onChange={(event) => change("warrantyEnabled", event.target.checked)}
                />
                Warranty Included
              </label>
              {form.warrantyEnabled === true && (
                <>
                  <Field label="Warranty Duration (Months)">
                    <input inputMode="numeric" {...textProps("warrantyMonths", 3)} placeholder="ex: 12" />
                  </Field>
                  <Field label="Warranty Provider (Optional)">
                    <input {...textProps("warrantyProvider", 180)} placeholder="ex: Manufacturer" />
                  </Field>
                  <Field label="Warranty Terms (Optional)" wide>
                    <textarea rows={3} {...textProps("warrantyTerms", 2_000)} placeholder="ex: Covers Manufacturing Defects" />
                  </Field>
                </>
              )}
            </div>
          )}
          <MessageLine message={editor.message} turn={editor.messageTurn} id={MESSAGE_ID} />
          <FieldConflicts conflicts={editor.conflicts} fields={editor.fields} />
        </div>
        <EditorActions close={close} next={section < sections.length - 1 ? () => setSection(section + 1) : undefined} saveLabel="Save Product" saving={editor.saving} />
      </form>
    </Dialog>
  );
}
