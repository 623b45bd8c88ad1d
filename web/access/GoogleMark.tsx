/** The four-colour "G" of the Google button, drawn as four arcs and the crossbar. */
export function GoogleMark() {
  return (
    <svg width="19" height="19" viewBox="0 0 24 24" aria-hidden="true" focusable="false">
      <g fill="none" strokeWidth="4.2">
        <path d="M19.2 6.9A9 9 0 0 0 4.6 6.8" stroke="#EA4335" />
        <path d="M4.6 6.8a9 9 0 0 0 0 10.4" stroke="#FBBC05" />
        <path d="M4.6 17.2a9 9 0 0 0 13.7 1.5" stroke="#34A853" />
        <path d="M18.3 18.7A9 9 0 0 0 21 12h-9" stroke="#4285F4" />
      </g>
    </svg>
  );
}
