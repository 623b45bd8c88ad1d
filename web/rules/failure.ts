// The rules fail by raising an error whose text is the message shown to the user.
export function fail(message: string): never {
  throw new Error(message);
}

// The message of a caught failure, as the rules raise it.
export function failureMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
