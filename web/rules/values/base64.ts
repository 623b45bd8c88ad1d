// Base64 text as stored files carry it: the standard alphabet with its
// padding, and never empty, since no stored file is.
const BASE64_TEXT = /^[A-Za-z0-9+/]+={0,2}$/;

export function isBase64Text(text: string): boolean {
  return BASE64_TEXT.test(text);
}
