import type { RefObject } from "react";
import { PICTURE_ACCEPT } from "./pictureFile";

type PictureFileInputProps = {
  inputRef: RefObject<HTMLInputElement | null>;
  label: string;
  choose: (file: File | undefined) => unknown;
};

/** The hidden file input behind a picture button; the same file can be chosen again after a refusal. */
export function PictureFileInput({ inputRef, label, choose }: PictureFileInputProps) {
  return (
    <input
      ref={inputRef}
      type="file"
      hidden
      aria-label={label}
      accept={PICTURE_ACCEPT}
      onChange={(event) => {
        const file = event.target.files?.[0];
        event.target.value = "";
        void choose(file);
      }}
    />
  );
}
