// Files chosen or dropped into an attachment zone become attachment records:
// at most four together, each 3 MB or less, read as data URLs and checked by
// the attachment rules (names, types, contents and the 8 MB total).
import { ATTACHMENT_TYPES, checkAttachments, MAX_ATTACHMENT_BYTES, MAX_ATTACHMENTS, type Attachment } from "../../rules/values/attachments";
import { fail } from "../../rules/values/failure";
import { isBase64Text } from "../../rules/values/base64";

export const ATTACHMENT_ACCEPT =
  "image/png,image/jpeg,image/webp,application/pdf,application/msword,application/vnd.openxmlformats-officedocument.wordprocessingml.document,.doc,.docx";


/** What the pipeline needs of a file: the browser's `File` has it. */
export interface AttachmentFile {
  name: string;
  type: string;
  size: number;
}

export interface AttachmentReading<F extends AttachmentFile> {
  readDataUrl: (file: F) => Promise<string>;
  newId: () => string;
}

async function readAttachment<F extends AttachmentFile>(file: F, reading: AttachmentReading<F>): Promise<Attachment> {
  if (file.size > MAX_ATTACHMENT_BYTES) fail("Each Attachment Must Be 3 MB Or Less.");
  let attachmentData: string;
  try {
    attachmentData = await reading.readDataUrl(file);
  } catch {
    return fail("Unable To Read Attachment.");
  }
  return { id: reading.newId(), name: file.name, mime: file.type, size: 0, attachmentData };
}

/** The held attachments followed by the files, checked; fails with the user's message and changes nothing. */
export async function attachFiles<F extends AttachmentFile>(
  held: readonly Attachment[],
  files: readonly F[],
  reading: AttachmentReading<F>,
): Promise<Attachment[]> {
  if (held.length + files.length > MAX_ATTACHMENTS) fail("Attach Up To Four Photos Or Documents.");
  const added: Attachment[] = [];
  for (const file of files) added.push(await readAttachment(file, reading));
  return checkAttachments([...held, ...added]);
}

/** Reads a browser file as a data URL. */
export function readFileAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === "string" ? resolve(reader.result) : reject(new Error("Unable To Read Attachment.")));
    reader.onerror = () => reject(reader.error ?? new Error("Unable To Read Attachment."));
    reader.readAsDataURL(file);
  });
}

/** The download address of a saved attachment: only a data URL of an accepted type that matches the record's own type. */
export function attachmentDownloadUrl(attachment: Partial<Attachment>): string | null {
  const mime = typeof attachment.mime === "string" ? attachment.mime : "";
  const data = typeof attachment.attachmentData === "string" ? attachment.attachmentData : "";
  const prefix = `data:${mime};base64,`;
  if (!ATTACHMENT_TYPES.includes(mime) || !data.startsWith(prefix)) return null;
  return isBase64Text(data.slice(prefix.length)) ? data : null;
}

/** The size of a saved attachment as the list shows it: kilobytes rounded up. */
export function attachmentSizeText(size: unknown): string {
  const bytes = typeof size === "number" && Number.isFinite(size) && size > 0 ? size : 0;
  return `${Math.ceil(bytes / 1024)} KB`;
}
