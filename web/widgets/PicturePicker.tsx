import { useRef } from "react";
import { ImagePlus } from "lucide-react";
import { PictureFileInput } from "./PictureFileInput";
import { useLatestPictureRead } from "./useLatestPictureRead";
import "./peopleWidgets.css";
import { MessageLine } from "./MessageLine";

type PicturePickerProps = {
  entity: "Client" | "Employee";
  value: string;
  change: (value: string) => void;
  reading?: (busy: boolean) => void;
};

/** The profile-picture chooser; of overlapping reads only the latest may set the picture. */
export function PicturePicker({ entity, value, change, reading = () => undefined }: PicturePickerProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  const controlId = `${entity.toLowerCase()}-picture`;
  const { message, messageTurn, messageId, choose, remove } = useLatestPictureRead({ controlId, change, reading });

  const openChooser = () => inputRef.current?.click();

  return (
    <div className="field people-picture">
      <span>Profile Picture (Optional)</span>
      <div className="people-picture-row">
        <button type="button" id={controlId} className="people-picture-button" aria-label={`Choose ${entity} Picture`} onClick={openChooser}>
          {value ? <img src={value} alt={`${entity} Picture Preview`} /> : <ImagePlus size={26} aria-hidden="true" />}
        </button>
        <div className="people-picture-actions">
          {entity === "Employee" && (
            <button type="button" onClick={openChooser}>
              Change Picture
            </button>
          )}
          {value && (
            <button type="button" onClick={remove}>
              {entity === "Employee" ? "Remove Picture" : "Remove"}
            </button>
          )}
        </div>
      </div>
      <PictureFileInput inputRef={inputRef} label={`${entity} Picture File`} choose={choose} />
      <MessageLine message={message} turn={messageTurn} id={messageId} className="people-picture-message" />
    </div>
  );
}
