// The initials and colour of a person without a picture.

const NO_NAME_HUE = 210;

/** "?" without a name; one word gives its first two characters, more the first and last words' initials. */
export function avatarInitials(name: unknown): string {
  if (typeof name !== "string") return "?";
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  if (words.length === 1) return words[0].slice(0, 2).toUpperCase();
  return (words[0][0] + words[words.length - 1][0]).toUpperCase();
}

/** A hue from 0 to 359 that a name always gets; 210 without a name. */
export function avatarHue(name: unknown): number {
  if (typeof name !== "string") return NO_NAME_HUE;
  let hash = 0;
  for (let i = 0; i < name.length; i += 1) hash = (Math.imul(hash, 31) + name.charCodeAt(i)) | 0;
  return Math.abs(hash % 360);
}
