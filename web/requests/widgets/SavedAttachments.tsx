import { Paperclip } from "lucide-react";
import type { Attachment } from "../../rules/requests/attachments";
import { attachmentDownloadUrl, attachmentSizeText } from "./attachmentFiles";
import "./widgets.css";

/** A record's saved attachments; each one whose data is sound downloads under its own name. */
export function SavedAttachments({ value }: { value: readonly Partial<Attachment>[] }) {
  if (value.length === 0) return null;
  return (
    <ul className="saved-attachments">
      {value.map((attachment, index) => {
        const url = attachmentDownloadUrl(attachment);
        const label = (
          <>
            <Paperclip size={14} aria-hidden="true" />
            <span>{attachment.name}</span>
            <small dir="auto">{attachmentSizeText(attachment.size)}</small>
          </>
        );
        return (
          <li key={attachment.id ?? index}>
            {url ? (
              <a href={url} download={attachment.name}>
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
