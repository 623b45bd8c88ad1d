// Which picture files a profile picker takes, and how a chosen one becomes a data URL.
import { checkImageDataUrl, MAX_IMAGE_BYTES } from "../rules/values/imageDataUrl";

export const PICTURE_TYPES = ["image/png", "image/jpeg", "image/webp"] as const;
export const PICTURE_ACCEPT = PICTURE_TYPES.join(",");
export const CHOOSE_PICTURE = "Choose A PNG, JPG Or WebP Picture Up To 5 MB.";

/** The message for a chosen file before it is read, or the empty text when it may be read. */
export function pictureFileIssue(file: { type: string; size: number }): string {
  const known = (PICTURE_TYPES as readonly string[]).includes(file.type);
  return known && file.size <= MAX_IMAGE_BYTES ? "" : CHOOSE_PICTURE;
}

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error(CHOOSE_PICTURE)));
    reader.onerror = () => reject(new Error(CHOOSE_PICTURE));
    reader.readAsDataURL(file);
  });
}

function decodes(dataUrl: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve();
    image.onerror = () => reject(new Error(CHOOSE_PICTURE));
    image.src = dataUrl;
  });
}

/** The file as a checked, decodable picture data URL; fails with the message to show. */
export async function readPictureFile(file: File): Promise<string> {
  const issue = pictureFileIssue(file);
  if (issue) throw new Error(issue);
  const dataUrl = await readAsDataUrl(file);
  checkImageDataUrl(dataUrl);
  await decodes(dataUrl);
  return dataUrl;
}
