// The company logo chosen during company setup: a small PNG, JPEG or WebP image read as a data URL.

const LOGO_LIMIT_BYTES = 1_800_000;
export const LOGO_TYPES = ["image/png", "image/jpeg", "image/webp"];
export const LOGO_REFUSED = "Choose a PNG, JPEG or WebP image up to 1.8 MB.";
export const LOGO_UNREADABLE = "Unable to read the logo.";

/** Whether a chosen file may be the logo. */
export function isAcceptedLogo(file: { size: number; type: string }): boolean {
  return file.size <= LOGO_LIMIT_BYTES && LOGO_TYPES.includes(file.type);
}

/** Reads a file as a data URL; fails with the logo's read message. */
export function readLogo(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error(LOGO_UNREADABLE)));
    reader.onerror = () => reject(new Error(LOGO_UNREADABLE));
    reader.readAsDataURL(file);
  });
}
