import { useRef } from "react";
import { ImagePlus } from "lucide-react";
import { failureMessage } from "../rules/values/failure";
import { CHOOSE_PICTURE, readPictureFile } from "../widgets/pictureFile";
import { PictureFileInput } from "../widgets/PictureFileInput";
import { useLatestPictureRead } from "../widgets/useLatestPictureRead";
import { MessageLine } from "../widgets/MessageLine";

/** The catalog pickers' message for a file of another type or over 5 MB. */
export const CHOOSE_CATALOG_IMAGE = "Choose A PNG, JPG Or WebP Image Up To 5 MB.";

// The catalogs speak of images where the people screens speak of pictures.
async function readCatalogImage(file: File): Promise<string> {
  try {
    return await readPictureFile(file);
  } catch (failure) {
    throw failureMessage(failure) === CHOOSE_PICTURE ? new Error(CHOOSE_CATALOG_IMAGE) : failure;
  }
}

/** The id of the button of the picture of a field key. */
export const catalogPictureId = (fieldKey: string) => `catalog-picture-${fieldKey}`;

type CatalogPictureProps = {
  label: string;
  /** What the picture shows, e.g. "Equipment Photo" or "Product Image". */
  subject: string;
  previewName: string;
  value: string;
  change: (value: string) => void;
  reading: (busy: boolean) => void;
  fieldKey: string;
};

/** A photo or image of a catalog record; of overlapping reads only the latest may set it. */
export function CatalogPicture({ label, subject, previewName, value, change, reading, fieldKey }: CatalogPictureProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  const controlId = catalogPictureId(fieldKey);
  const { message, messageTurn, messageId, choose, remove } = useLatestPictureRead({ controlId, change, reading, read: readCatalogImage });

  return (
    <div className="field wide catalog-picture">
      <span>{label}</span>
      <div className="catalog-picture-row">
        <button
          type="button"
          id={controlId}
          className="catalog-picture-button"
          aria-label={`${value ? "Replace" : "Add"} ${subject}`}
          onClick={() => inputRef.current?.click()}
        >
          {value ? (
            <img src={value} alt={previewName} />
          ) : (
            <>
              <ImagePlus size={24} aria-hidden="true" />
              <small>PNG, JPG Or WebP</small>
              <small>Up To 5 MB</small>
            </>
          )}
        </button>
        {value && (
          <button type="button" onClick={remove}>
            Remove
          </button>
        )}
      </div>
      <PictureFileInput inputRef={inputRef} label={`${subject} File`} choose={choose} />
      <MessageLine message={message} turn={messageTurn} id={messageId} className="catalog-picture-message" />
    </div>
  );
}
