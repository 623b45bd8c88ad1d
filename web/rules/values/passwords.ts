// How long a password the owner chooses must be, counted in characters as the
// owner sees them; the program's own check counts bytes, which is never fewer.
export const MIN_PASSWORD_LENGTH = 8;

export function passwordLongEnough(password: string): boolean {
  return [...password].length >= MIN_PASSWORD_LENGTH;
}
