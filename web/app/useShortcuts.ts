import { useEffect, useRef } from "react";
import { PAGES, type PageId } from "../screenContract/pages";
import { isApplePlatform, isEditableElement, isZoomKey, nextZoom, shortcutKey } from "./shortcuts";
import { placeFocus } from "../widgets/placeFocus";

export interface ShortcutActions {
  newRequest: () => void;
  scanPass: () => void;
  navigate: (page: PageId) => void;
  zoom: (size: number) => void;
}

type ShortcutOptions = {
  /** Listening at all: a workspace is held and no task is running. */
  active: boolean;
  enabled: boolean;
  dialogOpen: boolean;
  zoom: unknown;
  actions: ShortcutActions;
};

const SEARCH_FIELD_ID = "record-search";

/** Focuses the work orders' search field once that page is drawn. */
function focusSearchWhenDrawn() {
  let tries = 0;
  const attempt = () => {
    const field = document.getElementById(SEARCH_FIELD_ID);
    if (field) placeFocus(field);
    else if (tries++ < 20) requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
}

/** Answers the workspace's keyboard shortcuts on the window. */
export function useShortcuts({ active, enabled, dialogOpen, zoom, actions }: ShortcutOptions) {
  const latest = useRef({ enabled, dialogOpen, zoom, actions });
  latest.current = { enabled, dialogOpen, zoom, actions };

  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      const held = latest.current;
      const key = shortcutKey(event, {
        enabled: held.enabled,
        dialogOpen: held.dialogOpen || document.querySelector('[role="dialog"]') !== null,
        editable: event.composedPath().some(isEditableElement),
        mac: isApplePlatform(navigator.platform),
      });
      if (!key) return;
      event.preventDefault();
      if (isZoomKey(key)) held.actions.zoom(nextZoom(key, held.zoom));
      else if (key === "n") held.actions.newRequest();
      else if (key === "q") held.actions.scanPass();
      else if (key === "s") held.actions.navigate("settings");
      else if (key === "f") {
        held.actions.navigate("orders");
        focusSearchWhenDrawn();
      } else held.actions.navigate(PAGES[Number(key) - 1].id);
    };
    addEventListener("keydown", onKey);
    return () => removeEventListener("keydown", onKey);
  }, [active]);
}
