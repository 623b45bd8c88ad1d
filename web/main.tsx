import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./app/App";
import { TextValidationGuard } from "./app/TextValidationGuard";
import "./styles/app.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <TextValidationGuard />
      <App />
    </StrictMode>,
  );
}
