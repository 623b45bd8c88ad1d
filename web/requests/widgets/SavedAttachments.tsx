import { Paperclip } from "lucide-react";
import type { Attachment } from "../../rules/values/attachments";
import { isRecord, textOf } from "../../rules/values/json";
import { attachmentDownloadUrl, attachmentSizeText } from "./attachmentFiles";
import "./widgets.css";

/** A record's saved attachments; each one whose data is sound downloads under its own name. An entry that is no record is left out. */
export function SavedAttachments({ value }: { value: readonly unknown[] }) {
  const attachments = value.filter(isRecord) as Partial<Attachment>[];
  if (attachments.length === 0) return null;
  return (
    <ul className="saved-attachments">
      {attachments.map((attachment, index) => {
        const url = attachmentDownloadUrl(attachment);
        const label = (
          <>
            <Paperclip size={14} aria-hidden="true" />
            <span>{textOf(attachment.name)}</span>
            <small dir="auto">{attachmentSizeText(attachment.size)}</small>
          </>
        );
        return (
          <li key={`${index}:${textOf(attachment.id)}`}>
            {url ? (
              <a href={url} download={textOf(attachment.name)}>
                {label}
              </a>
            ) : (
              <span className="attachment-unavailable">{label}</span>
            )}
          </li>
        );
      })}
    </ul>
  );
}
