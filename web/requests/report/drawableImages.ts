// Which stored pictures a report may draw: only image data URLs of the three
// picture types the workspace accepts, and for the signature only PNG, as it
// is stored. Anything else is left out rather than handed to the decoder.
const PICTURE_DATA_URL = /^data:image\/(png|jpeg|webp);base64,/;
const PNG_DATA_URL = /^data:image\/png;base64,/;

export function isDrawableImage(value: unknown): value is string {
  return typeof value === "string" && PICTURE_DATA_URL.test(value);
}

export function isDrawableSignature(value: unknown): value is string {
  return typeof value === "string" && PNG_DATA_URL.test(value);
}

const EXTENSIONS: Record<string, string> = { png: "png", jpeg: "jpg", webp: "webp" };

/** The file extension of a picture data URL by its declared type; "png" when it names none of the three. */
export function pictureExtension(value: unknown): string {
  const match = typeof value === "string" ? PICTURE_DATA_URL.exec(value) : null;
  return match ? EXTENSIONS[match[1]] : "png";
}
