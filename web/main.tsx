import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./shell/App";
import { revealAlertsAfterPress } from "./shell/revealAlerts";
import { TextValidationGuard } from "./shell/TextValidationGuard";
import "./styles/app.css";

const container = document.getElementById("root");
if (container) {
  revealAlertsAfterPress(document);
  createRoot(container).render(
    <StrictMode>
      <TextValidationGuard />
      <App />
    </StrictMode>,
  );
}
