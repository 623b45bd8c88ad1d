import { useRef, useState, type DragEvent, type KeyboardEvent } from "react";
import { Upload, X } from "lucide-react";
import { MAX_ATTACHMENTS, type Attachment } from "../../rules/values/attachments";
import { failureMessage } from "../../rules/values/failure";
import { newRecordId } from "../../rules/state/recordNumbers";
import { ATTACHMENT_ACCEPT, attachFiles, readFileAsDataUrl } from "./attachmentFiles";
import "./widgets.css";
import { useMessageLine } from "../../widgets/useMessageLine";
import { MessageLine } from "../../widgets/MessageLine";

type AttachmentDropZoneProps = {
  value: readonly Attachment[];
  change: (list: Attachment[]) => void;
  /** Told true while files are being read and false after. */
  reading?: (reading: boolean) => void;
  /** Attachments that cannot be removed. */
  lockedIds?: readonly string[];
  /** Whether no file can be added or removed. */
  disabled?: boolean;
};

const FILE_READING = { readDataUrl: readFileAsDataUrl, newId: newRecordId };

/** Reads up to four photos or documents into the form's attachment list. */
export function AttachmentDropZone({ value, change, reading, lockedIds = [], disabled = false }: AttachmentDropZoneProps) {
  const [busy, setBusy] = useState(false);
  const [dragging, setDragging] = useState(false);
  const [error, setError, errorTurn] = useMessageLine();
  const busyRef = useRef(false);
  const inputRef = useRef<HTMLInputElement>(null);
  const full = value.length >= MAX_ATTACHMENTS;
  const inputDisabled = disabled || busy || full;

  async function take(files: File[]) {
    // A disabled surrounding section (a disabled fieldset) disables the input too.
    if (files.length === 0 || busyRef.current || inputRef.current?.matches(":disabled")) return;
    busyRef.current = true;
    setBusy(true);
    reading?.(true);
    setError("");
    try {
      change(await attachFiles(value, files, FILE_READING));
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
      reading?.(false);
    }
  }

  function onDrop(event: DragEvent<HTMLDivElement>) {
    event.preventDefault();
    setDragging(false);
    if (busyRef.current || full) return;
    void take(Array.from(event.dataTransfer.files));
  }

  function onKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    inputRef.current?.click();
  }

  return (
    <div className="request-attachments">
      <h4 className="attachment-heading">Attachments / Photos (Optional)</h4>
      <div
        className={dragging ? "attachment-dropzone dragging" : "attachment-dropzone"}
        role="button"
        aria-label="Upload attachments"
        aria-disabled={inputDisabled}
        tabIndex={busy ? -1 : 0}
        onClick={() => inputRef.current?.click()}
        onKeyDown={onKeyDown}
        onDragOver={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={() => setDragging(false)}
        onDrop={onDrop}
      >
        <Upload size={20} aria-hidden="true" />
        <span>{busy ? "Reading files…" : "Drop Files Or Browse"}</span>
      </div>
      <input
        ref={inputRef}
        className="attachment-file-input"
        type="file"
        multiple
        accept={ATTACHMENT_ACCEPT}
        aria-label="Request attachments"
        disabled={inputDisabled}
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = "";
          void take(files);
        }}
      />
      <small>Up to 4 photos, PDF or Word files · 3 MB each · 8 MB total</small>
      {value.length > 0 && (
        <ul className="attachment-chips">
          {value.map((attachment) => (
            <li key={attachment.id}>
              <span title={attachment.name}>{attachment.name}</span>
              {!lockedIds.includes(attachment.id) && (
                <button
                  type="button"
                  className="icon"
                  aria-label={`Remove attachment ${attachment.name}`}
                  disabled={busy || disabled}
                  onClick={() => change(value.filter((held) => held.id !== attachment.id))}
                >
                  <X size={14} aria-hidden="true" />
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
      <MessageLine message={error} turn={errorTurn} />
    </div>
  );
}
