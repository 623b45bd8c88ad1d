// Photos and documents attached to a request or work order: at most four,
// 3 MB each and 8 MB together, whose content matches their declared type.
import { isBase64Text } from "../values/base64";
import { fail } from "../values/failure";
import { isRecord, textOf } from "../values/json";
import { validateText } from "../values/textValidation";

export const MAX_ATTACHMENTS = 4;
export const MAX_ATTACHMENT_BYTES = 3_145_728;
export const MAX_ATTACHMENT_LIST_BYTES = 8_388_608;
const MAX_ATTACHMENT_BASE64_LENGTH = 4_194_304;
const TOO_LARGE = "Each Attachment Must Be 3 MB Or Less.";

const ascii = (text: string) => Array.from(text, (character) => character.charCodeAt(0));

// The leading bytes of each accepted type; WebP also carries "WEBP" at byte 8.
const SIGNATURES: Record<string, Array<{ bytes: number[]; at: number }>> = {
  "image/png": [{ bytes: [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], at: 0 }],
  "image/jpeg": [{ bytes: [0xff, 0xd8, 0xff], at: 0 }],
  "image/webp": [{ bytes: ascii("RIFF"), at: 0 }, { bytes: ascii("WEBP"), at: 8 }],
  "application/pdf": [{ bytes: ascii("%PDF-"), at: 0 }],
  "application/msword": [{ bytes: [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1], at: 0 }],
  "application/vnd.openxmlformats-officedocument.wordprocessingml.document": [{ bytes: ascii("PK"), at: 0 }],
};
export const ATTACHMENT_TYPES = Object.keys(SIGNATURES);

export interface Attachment {
  id: string;
  name: string;
  mime: string;
  size: number;
  attachmentData: string;
}

function decode(base64: string): string {
  try {
    return atob(base64);
  } catch {
    return fail("Invalid Attachment Data.");
  }
}

function matchesSignature(mime: string, content: string): boolean {
  return SIGNATURES[mime].every(({ bytes, at }) => bytes.every((byte, i) => content.charCodeAt(at + i) === byte));
}

/** The checked attachments of a list; a missing list has none. */
export function checkAttachments(list: unknown): Attachment[] {
  const items = list === undefined || list === null ? [] : list;
  if (!Array.isArray(items) || items.length > MAX_ATTACHMENTS) fail("Attach Up To Four Photos Or Documents.");
  if (items.length === 0) return [];
  const seen = new Set<string>();
  let total = 0;
  return items.map((item: unknown) => {
    if (!isRecord(item) || typeof item.id !== "string" || item.id === "" || seen.has(item.id)) fail("Invalid Request Attachment.");
    seen.add(item.id);
    const nameMessage = validateText(item.name, { label: "Attachment Name", required: true, maxLength: 180 });
    if (nameMessage) fail(nameMessage);
    const mime = textOf(item.mime);
    if (!ATTACHMENT_TYPES.includes(mime) || typeof item.attachmentData !== "string") {
      fail("Attachments Must Be PNG, JPEG, WebP, PDF Or Word Documents.");
    }
    const prefix = `data:${mime};base64,`;
    if (!item.attachmentData.startsWith(prefix)) fail("Attachment Type Does Not Match Its File.");
    const base64 = item.attachmentData.slice(prefix.length);
    if (base64.length > MAX_ATTACHMENT_BASE64_LENGTH || base64.length % 4 !== 0 || !isBase64Text(base64)) fail(TOO_LARGE);
    const content = decode(base64);
    if (content.length === 0 || content.length > MAX_ATTACHMENT_BYTES) fail(TOO_LARGE);
    total += content.length;
    if (total > MAX_ATTACHMENT_LIST_BYTES) fail("Attachments Must Total 8 MB Or Less.");
    if (!matchesSignature(mime, content)) fail("Attachment Contents Do Not Match The File Type.");
    return { id: item.id, name: textOf(item.name).trim(), mime, size: content.length, attachmentData: item.attachmentData };
  });
}
