import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { failureMessage } from "../rules/values/failure";
import { Check, ChevronDown } from "lucide-react";
import { FOCUSABLE_CONTROLS, returnFocusTo } from "./focusAfterRemoval";
import { useFollowingPlacement, useOutsidePress } from "./usePopup";
import { placePopup, type PopupPlacement } from "./popupPlacement";
import { statusClass } from "./StatusBadge";
import "./statusPopover.css";
import { placeFocus } from "./placeFocus";
import { useMessageLine } from "./useMessageLine";
import { MessageLine } from "./MessageLine";

/** The menu is at least this wide, so that the longest status fits on one line. */
const MENU_MIN_WIDTH = 200;

type StatusPopoverProps = {
  id: string;
  value: string;
  options: readonly string[];
  change: (value: string) => Promise<unknown>;
  disabled?: boolean;
  label?: string;
  className?: string;
};

/** Room each menu item takes, with the menu's padding, for the choice of side. */
const ITEM_HEIGHT = 40;
const MENU_PADDING = 16;

// The menu opens downwards whenever it fits there, else on the roomier side.
function menuPlacement(button: HTMLElement, itemCount: number): PopupPlacement {
  const box = button.getBoundingClientRect();
  const width = Math.max(box.width, MENU_MIN_WIDTH);
  const rightToLeft = getComputedStyle(button).direction === "rtl";
  const left = rightToLeft ? box.right - width : box.left;
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  const placed = placePopup({ top: box.top, bottom: box.bottom, left, width }, viewport);
  const fitsBelow = viewport.height - box.bottom - MENU_PADDING >= itemCount * ITEM_HEIGHT + MENU_PADDING;
  if (placed.direction === "down" || !fitsBelow) return placed;
  return placePopup({ top: 0, bottom: box.bottom, left, width }, viewport);
}

/** A status shown as a button that opens a menu of the statuses; a choice that fails keeps the menu open with its message. */
export function StatusPopover({ id, value, options, change, disabled = false, label = "Status", className = "" }: StatusPopoverProps) {
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const [message, setMessage, messageTurn] = useMessageLine();
  const [choosing, setChoosing] = useState(false);
  const [placement, setPlacement] = useState<PopupPlacement | null>(null);

  const place = useCallback(() => {
    if (buttonRef.current) setPlacement(menuPlacement(buttonRef.current, options.length));
  }, [options.length]);

  const closeMenu = useCallback((refocus: boolean) => {
    setOpen(false);
    if (refocus && buttonRef.current) placeFocus(buttonRef.current);
  }, []);

  useFollowingPlacement(open, place);

  const placed = placement !== null;
  useEffect(() => {
    const first = open && placed ? menuRef.current?.querySelector<HTMLElement>("[role=menuitemradio]") : null;
    if (first) placeFocus(first);
  }, [open, placed]);

  useOutsidePress(open, [buttonRef, menuRef], () => setOpen(false));

  // The menu goes with the choice: the focus moves first to the button, which
  // stays (and which the page may hold the focus for while it saves), then the
  // choice is saved. A choice may take the status's own row away (a filter that
  // no longer holds it): the focus then goes to what stands in the row's place.
  // A refused choice keeps the menu open with its message, the focus on the choice.
  const choose = async (option: string, item: HTMLElement) => {
    if (choosing) return;
    setChoosing(true);
    setMessage("");
    const button = buttonRef.current;
    if (button) placeFocus(button);
    const focusBack = button ? returnFocusTo(button, FOCUSABLE_CONTROLS) : null;
    try {
      await change(option);
      setOpen(false);
      focusBack?.give();
    } catch (failure) {
      focusBack?.drop();
      setMessage(failureMessage(failure));
      if (item.isConnected) placeFocus(item);
    } finally {
      setChoosing(false);
    }
  };

  // The menu is drawn at the end of the page: Tab would carry the focus out of
  // it to the page's end while it stayed open, so Tab closes it as Escape does.
  const onMenuKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape" || event.key === "Tab") {
      event.preventDefault();
      event.stopPropagation();
      closeMenu(true);
      return;
    }
    if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
    event.preventDefault();
    const items = Array.from(menuRef.current?.querySelectorAll<HTMLElement>("[role=menuitemradio]") ?? []);
    const current = items.indexOf(document.activeElement as HTMLElement);
    const step = event.key === "ArrowDown" ? 1 : -1;
    const next = items[(current + step + items.length) % items.length];
    if (next) placeFocus(next);
  };

  const menuName = `${id} ${label}`;
  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className={["registry-status", className, statusClass(value)].filter(Boolean).join(" ")}
        aria-label={`${menuName}: ${value}`}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => {
          setMessage("");
          setOpen((current) => !current);
        }}
      >
        <i aria-hidden="true" />
        {value}
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      {open &&
        createPortal(
          <div
            ref={menuRef}
            role="menu"
            aria-label={menuName}
            className="registry-status-menu"
            onKeyDown={onMenuKeyDown}
            style={{
              position: "fixed",
              zIndex: 2000,
              left: placement?.left,
              width: placement?.width,
              top: placement?.top,
              bottom: placement?.bottom,
              visibility: placement ? "visible" : "hidden",
            }}
          >
            {options.map((option) => (
              <button
                key={option}
                type="button"
                role="menuitemradio"
                aria-checked={option === value}
                onClick={(event) => void choose(option, event.currentTarget)}
              >
                <span>{option}</span>
                {option === value && <Check size={15} aria-hidden="true" />}
              </button>
            ))}
            <MessageLine message={message} turn={messageTurn} className="registry-status-message" />
          </div>,
          document.body,
        )}
    </>
  );
}
