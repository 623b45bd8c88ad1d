import { Fragment } from "react";

/**
 * An e-mail cut where a line may break in it: after "@" and before each ".",
 * so that a narrow column breaks it between its parts, never inside one.
 */
export function emailParts(email: string): string[] {
  return email.split(/(?<=@)|(?=\.)/).filter((part) => part !== "");
}

/** An e-mail that wraps only between its parts. */
export function EmailText({ email }: { email: string }) {
  return (
    <>
      {emailParts(email).map((part, index) => (
        <Fragment key={index}>
          {index > 0 && <wbr />}
          {part}
        </Fragment>
      ))}
    </>
  );
}
