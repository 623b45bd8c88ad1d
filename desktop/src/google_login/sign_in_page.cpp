/*
 * Builds the one HTML page that ends a Google sign-in in the browser, together with the headers it
 * is sent with. A fixed template holds placeholders; the outcome picks one of two sets of texts,
 * and each placeholder is replaced in a fresh copy of the template. Page and headers depend on
 * each other: the policy admits just what the template uses, so a change to one may need a change
 * to the other.
 */
#include "google_login/sign_in_page.h"

#include "base/encoding.h"

namespace quorin {
namespace {

// The raw string ends at its closing parenthesis followed by HTML and a quote, so the markup needs
// no escaping. Icon and title placeholders each stand in two places, which is why every occurrence
// has to be replaced. A script, web font or linked style sheet added here would be blocked by the
// policy in sign_in_page_headers.
constexpr std::string_view kTemplate = R"HTML(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<meta name="referrer" content="no-referrer">
<title>__TITLE__ · QUORIN KVT</title>
<link rel="icon" type="image/png" href="__ICON__">
<style>
:root { --ink: #1c2430; --muted: #5b6675; --paper: #f4f1ea; --card: #ffffff; --line: #e2ddd2;
  --ok: #1f7a4d; --ok-soft: #e3f3ea; --warn: #b5562f; --warn-soft: #f8e6dc; }
@media (prefers-color-scheme: dark) {
  :root { --ink: #eef1f5; --muted: #a8b1bd; --paper: #12161c; --card: #1b2129; --line: #2c3540;
    --ok: #5cc28d; --ok-soft: #173326; --warn: #e08a62; --warn-soft: #3a2219; }
}
* { box-sizing: border-box; }
body { margin: 0; min-height: 100vh; display: flex; flex-direction: column; align-items: center;
  justify-content: center; gap: 18px; padding: 24px; background: var(--paper); color: var(--ink);
  font: 15px/1.5 system-ui, -apple-system, "Segoe UI", sans-serif; }
.card { width: min(460px, 100%); background: var(--card); border: 1px solid var(--line); border-radius: 18px;
  padding: 28px; box-shadow: 0 18px 40px rgba(0, 0, 0, 0.08); animation: rise 420ms ease-out both; }
@keyframes rise { from { opacity: 0; transform: translateY(10px); } to { opacity: 1; transform: none; } }
@media (prefers-reduced-motion: reduce) { .card { animation: none; } }
.brand { display: flex; align-items: center; gap: 12px; margin-bottom: 22px; }
.brand-icon { width: 48px; height: 48px; border-radius: 12px; overflow: hidden; border: 1px solid var(--line); }
.brand-icon img { width: 100%; height: 100%; display: block; }
.wordmark { font: italic 600 24px/1 Georgia, "Times New Roman", serif; }
.tagline { font-size: 11px; letter-spacing: 0.14em; font-variant: small-caps; color: var(--muted); }
.badge { display: inline-block; padding: 4px 10px; border-radius: 999px; font-size: 12px; font-weight: 600;
  background: var(--ok-soft); color: var(--ok); }
body.failure .badge { background: var(--warn-soft); color: var(--warn); }
h1 { margin: 14px 0 8px; font-size: 24px; line-height: 1.25; }
.intro { margin: 0 0 20px; color: var(--muted); }
.handoff { display: flex; gap: 12px; align-items: center; padding: 14px; border: 1px solid var(--line);
  border-radius: 12px; }
.handoff strong { display: block; }
.handoff span { color: var(--muted); font-size: 14px; }
.note { display: flex; gap: 8px; align-items: center; margin: 18px 0 0; font-size: 13px; color: var(--muted); }
footer { font-size: 12px; color: var(--muted); }
svg { flex: none; }
</style>
</head>
<body class="__STATE__">
<main class="card">
<div class="brand">
<div class="brand-icon"><img src="__ICON__" alt="QUORIN KVT app icon"></div>
<div><div class="wordmark">Quorin</div><div class="tagline">FIELD SERVICE</div></div>
</div>
<span class="badge">__BADGE__</span>
<h1>__TITLE__</h1>
<p class="intro">__MESSAGE__</p>
<div class="handoff">
<svg width="28" height="28" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="1.8" aria-hidden="true"><rect x="3" y="4" width="18" height="12" rx="2"/><path d="M8 20h8M12 16v4"/></svg>
<div><strong>Return to QUORIN KVT</strong><span>__NEXT__</span></div>
</div>
<p class="note"><svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="1.8" aria-hidden="true"><path d="M12 3l7 3v6c0 4.5-3 7.5-7 9-4-1.5-7-4.5-7-9V6z"/></svg>You can safely close this browser tab.</p>
</main>
<footer>Quorin Solutions · Field Service &amp; Maintenance</footer>
</body>
</html>
)HTML";

// The texts go into the markup unescaped, so they must be valid HTML as written: an ampersand, for
// example, has to be spelled as an entity.
struct PageTexts {
  // Becomes the class of the body element. The style sheet has a rule for "failure", which
  // recolours the badge; "success" keeps the default colours.
  const char* state;
  const char* title;
  const char* badge;
  const char* message;
  const char* next;
};

constexpr PageTexts kSucceeded = {
    "success", "You're signed in.", "Google account connected",
    "Your Google sign-in is complete. Your field service workspace is ready for you.",
    "Switch back to the desktop app to continue."};
// Names no cause, since render_sign_in_page receives just a yes or no; the reader is sent to the
// desktop app for the details.
constexpr PageTexts kNotSucceeded = {
    "failure", "Sign-in not completed.", "Connection needs attention",
    "We couldn't complete your Google sign-in. Return to the desktop app to review the details and try again.",
    "Start a new Google sign-in from the app."};

// Changes the text in place. The placeholder must not be empty, because an empty one is found at
// every position and the loop would not end.
void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  // The search resumes after the inserted value, so a value that contains the placeholder is not
  // replaced again.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> sign_in_page_headers() {
  // The icon is a data: URI and the styles sit in a style element, hence the two exceptions to
  // default-src 'none'. The base-uri, form-action and frame-ancestors directives don't fall back
  // to default-src, so each is spelled out.
  return {{"Content-Type", "text/html; charset=utf-8"},
          {"Referrer-Policy", "no-referrer"},
          {"Cache-Control", "no-store"},
          {"Content-Security-Policy",
           "default-src 'none'; img-src data:; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"}};
}

std::string render_sign_in_page(bool succeeded) {
  const PageTexts& texts = succeeded ? kSucceeded : kNotSucceeded;
  std::string page(kTemplate);
  // Base64 text has no underscore, so the icon data can't contain one of the placeholders replaced
  // after it.
  replace_all(page, "__ICON__", "data:image/png;base64," + to_base64(application_icon_png()));
  replace_all(page, "__STATE__", texts.state);
  replace_all(page, "__TITLE__", texts.title);
  replace_all(page, "__BADGE__", texts.badge);
  replace_all(page, "__MESSAGE__", texts.message);
  replace_all(page, "__NEXT__", texts.next);
  return page;
}

}  // namespace quorin
