import type { CSSProperties } from "react";
import { avatarHue, avatarInitials } from "./personAvatar";
import "./peopleWidgets.css";

/** A person's picture, or their initials on a colour of their own. */
export function PersonAvatar({ photo, name }: { photo?: string | null; name?: unknown }) {
  if (photo) return <img className="people-avatar" src={photo} alt={typeof name === "string" && name ? name : "Avatar"} />;
  const style = { "--avatar-hue": avatarHue(name) } as CSSProperties;
  return (
    <span className="people-avatar people-avatar-initials" aria-hidden="true" style={style}>
      {avatarInitials(name)}
    </span>
  );
}
