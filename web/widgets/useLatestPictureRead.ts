import { useEffect, useRef } from "react";
import { checkRefusal, failureMessage } from "../rules/values/failure";
import { useFieldRefusal } from "./useFieldRefusal";
import { readPictureFile } from "./pictureFile";
import { useMessageLine } from "./useMessageLine";

type PictureReadOptions = {
  /** The id of the picker's button, which a refused file is refused on. */
  controlId: string;
  change: (value: string) => void;
  reading?: (busy: boolean) => void;
  /** How a chosen file becomes a picture data URL; fails with the message to show. */
  read?: (file: File) => Promise<string>;
};

/**
 * The reads of a picture picker: of overlapping reads only the latest may set
 * the picture or show its message. A refused file is refused on the picker's
 * button (of id `controlId`), the control the owner chooses files with, tied
 * to the message (of id `messageId`). A picker that goes away abandons its
 * read and is no longer reading.
 */
export function useLatestPictureRead({ controlId, change, reading = () => undefined, read = readPictureFile }: PictureReadOptions) {
  const latestRead = useRef(0);
  const readingRef = useRef(reading);
  readingRef.current = reading;
  const line = useMessageLine();
  const [message, setMessage, messageTurn] = line;
  const messageId = `${controlId}-message`;
  const refuse = useFieldRefusal(messageId, line, { picture: controlId });

  useEffect(
    () => () => {
      latestRead.current += 1;
      readingRef.current(false);
    },
    [],
  );

  const choose = async (file: File | undefined) => {
    if (!file) return;
    const current = ++latestRead.current;
    readingRef.current(true);
    try {
      const picture = await read(file);
      if (current !== latestRead.current) return;
      change(picture);
      setMessage("");
    } catch (error) {
      if (current === latestRead.current) refuse(checkRefusal(failureMessage(error), "picture"));
    } finally {
      if (current === latestRead.current) readingRef.current(false);
    }
  };

  const remove = () => {
    latestRead.current += 1;
    readingRef.current(false);
    change("");
    setMessage("");
  };

  return { message, messageTurn, messageId, choose, remove };
}
