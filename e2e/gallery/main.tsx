import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { Gallery } from "./Gallery";
import { installBackendRoad } from "../../web/app/backendRoad";
import { handFocusOnWhenDisabled } from "../../web/widgets/focusHandOff";
import "../../web/styles/app.css";

// The page's query picks the theme, text size and direction, as the interface root would.
const query = new URLSearchParams(location.search);
document.documentElement.dataset.theme = query.get("theme") === "dark" ? "dark" : "light";
document.documentElement.style.setProperty("--scale", String(Number(query.get("zoom") ?? 100) / 100));
document.documentElement.dir = query.get("dir") === "rtl" ? "rtl" : "ltr";

handFocusOnWhenDisabled(document);
// The widgets reach the native side through the application's road, as under the interface root.
installBackendRoad();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
