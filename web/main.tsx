import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { installBackendRoad } from "./app/backendRoad";
import { revealAlertsAfterPress } from "./app/revealAlerts";
import { TextValidationGuard } from "./app/TextValidationGuard";
import { handFocusOnWhenDisabled } from "./widgets/focusHandOff";
import "./styles/app.css";

installBackendRoad();
const container = document.getElementById("root");
if (container) {
  revealAlertsAfterPress(document);
  handFocusOnWhenDisabled(document);
  createRoot(container).render(
    <StrictMode>
      <TextValidationGuard />
      <App />
    </StrictMode>,
  );
}
