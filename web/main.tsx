import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { LoadingState } from "./shell/LoadingState";
import "./styles/app.css";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <LoadingState />
    </StrictMode>,
  );
}
