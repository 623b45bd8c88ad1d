// Pictures kept in records (profile photos, product and equipment pictures):
// PNG, JPEG or WebP data URLs of at most 5 MB whose content matches their type.
import { fail } from "./failure";

export const MAX_IMAGE_BYTES = 5_242_880;
export const MAX_IMAGE_BASE64_LENGTH = 6_990_510;
const IMAGE_DATA_URL = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/]*={0,2})$/;
const CHOOSE_IMAGE = "Choose A PNG, JPG Or WebP Image Up To 5 MB.";
const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPEG_SIGNATURE = [0xff, 0xd8, 0xff];

function decodedLength(base64: string): number {
  const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
  return (base64.length / 4) * 3 - padding;
}

// The first bytes of the content: 16 Base64 characters decode to 12 bytes.
function leadingBytes(base64: string): number[] {
  return Array.from(atob(base64.slice(0, 16)), (character) => character.charCodeAt(0));
}

function startsWith(bytes: number[], signature: number[], at = 0): boolean {
  return signature.every((byte, i) => bytes[at + i] === byte);
}

function matchesType(type: string, bytes: number[]): boolean {
  if (type === "png") return startsWith(bytes, PNG_SIGNATURE);
  if (type === "jpeg") return startsWith(bytes, JPEG_SIGNATURE);
  const ascii = (text: string) => Array.from(text, (character) => character.charCodeAt(0));
  return startsWith(bytes, ascii("RIFF")) && startsWith(bytes, ascii("WEBP"), 8);
}

/** The message for a picture value, or the empty text when it is acceptable (missing or empty is). */
export function imageDataUrlIssue(value: unknown): string {
  if (value === undefined || value === null || value === "") return "";
  const match = typeof value === "string" ? IMAGE_DATA_URL.exec(value) : null;
  // Base64 of a length that is not a multiple of 4 cannot be decoded.
  if (!match || match[2].length > MAX_IMAGE_BASE64_LENGTH || match[2].length % 4 !== 0) return CHOOSE_IMAGE;
  const [, type, base64] = match;
  if (decodedLength(base64) > MAX_IMAGE_BYTES) return "Images Must Be Up To 5 MB.";
  return matchesType(type, leadingBytes(base64)) ? "" : "The Image Content Does Not Match Its File Type.";
}

/** Accepts a missing or empty picture or an acceptable image data URL; fails otherwise. */
export function checkImageDataUrl(value: unknown): void {
  const message = imageDataUrlIssue(value);
  if (message) fail(message);
}
