import { useEffect, useRef } from "react";
import { failureMessage } from "../rules/failure";
import { readPictureFile } from "./pictureFile";
import { useMessageLine } from "./useMessageLine";

type PictureReadOptions = {
  change: (value: string) => void;
  reading?: (busy: boolean) => void;
  /** How a chosen file becomes a picture data URL; fails with the message to show. */
  read?: (file: File) => Promise<string>;
};

/**
 * The reads of a picture picker: of overlapping reads only the latest may set
 * the picture or show its message. A picker that goes away abandons its read
 * and is no longer reading.
 */
export function useLatestPictureRead({ change, reading = () => undefined, read = readPictureFile }: PictureReadOptions) {
  const latestRead = useRef(0);
  const readingRef = useRef(reading);
  readingRef.current = reading;
  const [message, setMessage, messageTurn] = useMessageLine();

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
      if (current === latestRead.current) setMessage(failureMessage(error));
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

  return { message, messageTurn, choose, remove };
}
