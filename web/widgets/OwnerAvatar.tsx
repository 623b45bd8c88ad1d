import { useState } from "react";

/** The part of the signed-in workspace that the avatar reads. */
export type OwnerPicture = { owner?: string; ownerAvatar?: string | null };

/** The owner's picture, or the first character of the owner's name when there is none or it fails to load. */
export function OwnerAvatar({ workspace }: { workspace: OwnerPicture }) {
  const [failed, setFailed] = useState<string | null>(null);
  const picture = workspace.ownerAvatar ?? "";
  if (picture !== "" && picture !== failed) {
    return (
      <img
        src={picture}
        alt=""
        style={{ width: "100%", height: "100%", objectFit: "cover", borderRadius: "50%" }}
        onError={() => setFailed(picture)}
      />
    );
  }
  return <>{Array.from(workspace.owner ?? "")[0] ?? ""}</>;
}
