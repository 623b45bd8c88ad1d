// The look of a service report page: A4 at 150 pixels per inch, one text
// column, a footer on every page.
export const REPORT_STYLE = {
  page: { width: 1240, height: 1754, background: "#fff" },
  margin: 80,
  lineWidth: 1080,
  top: 80,
  /** Nothing may end below this line; the next element starts a new page. */
  bottom: 1610,
  footer: { x: 80, y: 1690, size: 18, color: "#6a7d91" },
  sizes: { body: 24, label: 17, business: 44, contact: 20, title: 34 },
  colors: { body: "#21364d", muted: "#647b91" },
  lineHeight: 1.5,
  /** Room a field needs before it starts, and the gap above its label. */
  fieldRoom: 85,
  fieldGap: 16,
  imageGap: 20,
  jpegQuality: 0.9,
  fontFamily: "sans-serif",
} as const;

export function fontOf(size: number): string {
  return `${size}px ${REPORT_STYLE.fontFamily}`;
}
