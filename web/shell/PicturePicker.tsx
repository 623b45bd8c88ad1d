import { useEffect, useRef, useState } from "react";
import { ImagePlus } from "lucide-react";
import { failureMessage } from "../rules/failure";
import { PICTURE_ACCEPT, readPictureFile } from "./pictureFile";
import "./peopleWidgets.css";

type PicturePickerProps = {
  entity: "Client" | "Employee";
  value: string;
  change: (value: string) => void;
  reading?: (busy: boolean) => void;
};

/** The profile-picture chooser; of overlapping reads only the latest may set the picture. */
export function PicturePicker({ entity, value, change, reading = () => undefined }: PicturePickerProps) {
  const inputRef = useRef<HTMLInputElement>(null);
  const latestRead = useRef(0);
  const [message, setMessage] = useState("");
  const readingRef = useRef(reading);
  readingRef.current = reading;

  // Closing the picker abandons a running read.
  useEffect(
    () => () => {
      latestRead.current += 1;
    },
    [],
  );

  const choose = async (file: File | undefined) => {
    if (!file) return;
    const read = ++latestRead.current;
    readingRef.current(true);
    try {
      const picture = await readPictureFile(file);
      if (read !== latestRead.current) return;
      change(picture);
      setMessage("");
    } catch (error) {
      if (read === latestRead.current) setMessage(failureMessage(error));
    } finally {
      if (read === latestRead.current) readingRef.current(false);
    }
  };

  const remove = () => {
    latestRead.current += 1;
    readingRef.current(false);
    change("");
    setMessage("");
  };

  const openChooser = () => inputRef.current?.click();

  return (
    <div className="field people-picture">
      <span>Profile Picture (Optional)</span>
      <div className="people-picture-row">
        <button type="button" className="people-picture-button" aria-label={`Choose ${entity} Picture`} onClick={openChooser}>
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
      <input
        ref={inputRef}
        type="file"
        hidden
        aria-label={`${entity} Picture File`}
        accept={PICTURE_ACCEPT}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = "";
          void choose(file);
        }}
      />
      {message && (
        <p className="error people-picture-message" role="alert">
          {message}
        </p>
      )}
    </div>
  );
}
