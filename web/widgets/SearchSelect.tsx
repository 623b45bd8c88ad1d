import {
  useCallback,
  useId,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { ChevronDown, Search } from "lucide-react";
import type { TextKind } from "../rules/values/textValidation";
import { isPlacedFocus, placeFocus } from "./placeFocus";
import { useFollowingPlacement, useOutsidePress } from "./usePopup";
import { placePopup, type PopupPlacement } from "./popupPlacement";

/** At most this many suggestions are listed, unless the list browses everything. */
export const SUGGESTION_LIMIT = 30;

type Named = { name?: string };

export type SearchSelectProps<Option> = {
  label: string;
  value: string;
  selectedId?: string;
  options: readonly Option[];
  searchText?: (option: Option) => string;
  renderOption: (option: Option) => ReactNode;
  /** What a screen reader says for an option whose row shows its texts without a break between them. */
  optionName?: (option: Option) => string;
  onChange: (text: string) => void;
  onSelect: (option: Option) => void;
  empty?: ReactNode;
  placeholder?: string;
  required?: boolean;
  disabled?: boolean;
  id?: string;
  browseAll?: boolean;
  maxLength?: number;
  /** The id of the text that describes the box (its issue), if any. */
  describedBy?: string;
  searchIcon?: boolean;
  /** The kind of text the box takes, for the page's check of typed texts, where its type says none (a city). */
  textKind?: TextKind;
  /** When given, Enter takes the typed text (and submits no form), unless the arrows moved the highlight since the last typing or choice. */
  onEnterText?: (text: string) => void;
};

function defaultSearchText(option: unknown): string {
  const name = (option as Named | null)?.name;
  return typeof name === "string" ? name : "";
}

/** The options the list offers for the typed text. */
export function suggestionsFor<Option>(
  options: readonly Option[],
  typed: string,
  { showAll, selected, browseAll, searchText }: {
    showAll: boolean;
    selected: boolean;
    browseAll: boolean;
    searchText: (option: Option) => string;
  },
): Option[] {
  const needle = typed.toLocaleLowerCase();
  const matching =
    showAll || selected ? [...options] : options.filter((option) => searchText(option).toLocaleLowerCase().includes(needle));
  return browseAll ? matching : matching.slice(0, SUGGESTION_LIMIT);
}

/** A text box with a floating suggestion list: the interface's combo box. */
export function SearchSelect<Option>({
  label,
  value,
  selectedId = "",
  options,
  searchText = defaultSearchText,
  renderOption,
  optionName,
  onChange,
  onSelect,
  empty = "No matches found.",
  placeholder,
  required,
  disabled,
  id,
  browseAll = false,
  maxLength,
  describedBy,
  searchIcon = true,
  textKind,
  onEnterText,
}: SearchSelectProps<Option>) {
  const generatedId = useId();
  const inputId = id ?? generatedId;
  const listId = `suggestions-${inputId}`;
  const rootRef = useRef<HTMLDivElement>(null);
  const boxRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const [showAll, setShowAll] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const [browsedByKeys, setBrowsedByKeys] = useState(false);
  const [placement, setPlacement] = useState<PopupPlacement | null>(null);

  const shown = suggestionsFor(options, value, { showAll, selected: selectedId !== "", browseAll, searchText });
  const optionId = (index: number) => `${listId}-${index}`;

  const place = useCallback(() => {
    const box = boxRef.current?.getBoundingClientRect();
    if (!box) return;
    setPlacement(placePopup(box, { width: window.innerWidth, height: window.innerHeight }));
  }, []);

  useFollowingPlacement(open, place);

  useOutsidePress(open, [rootRef, popupRef], () => setOpen(false));

  const choose = (option: Option) => {
    onSelect(option);
    setOpen(false);
    setHighlight(0);
    setBrowsedByKeys(false);
    if (inputRef.current) placeFocus(inputRef.current);
  };

  const moveHighlight = (step: 1 | -1) => {
    const count = shown.length;
    const next = count === 0 ? 0 : (highlight + step + count) % count;
    setOpen(true);
    setHighlight(next);
    requestAnimationFrame(() => document.getElementById(optionId(next))?.scrollIntoView?.({ block: "nearest" }));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Escape" && open) {
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
    } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setBrowsedByKeys(true);
      moveHighlight(event.key === "ArrowDown" ? 1 : -1);
    } else if (event.key === "Enter" && onEnterText && !browsedByKeys) {
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
      onEnterText(value);
    } else if (event.key === "Enter" && open) {
      event.preventDefault();
      event.stopPropagation();
      const option = shown[highlight];
      if (option !== undefined) choose(option);
    } else if (event.key === "Tab") {
      setOpen(false);
    }
  };

  const toggleFromButton = () => {
    const wasShowingAll = showAll;
    setShowAll(browseAll);
    if (browseAll && !wasShowingAll) setOpen(true);
    else setOpen((current) => !current);
    if (inputRef.current) placeFocus(inputRef.current);
  };

  const activeDescendant = open && shown.length > 0 ? optionId(Math.min(highlight, shown.length - 1)) : undefined;

  return (
    <div
      ref={rootRef}
      className={searchIcon ? "search-select" : "search-select plain-select"}
      onBlur={(event) => {
        const next = event.relatedTarget as Node | null;
        if (!rootRef.current?.contains(next) && !popupRef.current?.contains(next)) setOpen(false);
      }}
    >
      <label className="field" htmlFor={inputId}>
        {label}
      </label>
      <div ref={boxRef} className="search-select-input">
        {searchIcon && <Search size={16} aria-hidden="true" />}
        <input
          ref={inputRef}
          id={inputId}
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={open}
          aria-controls={listId}
          aria-activedescendant={activeDescendant}
          aria-describedby={describedBy}
          autoComplete="off"
          data-text-kind={textKind}
          value={value}
          placeholder={placeholder}
          required={required}
          disabled={disabled}
          maxLength={maxLength}
          onFocus={(event) => {
            if (isPlacedFocus(event.currentTarget)) return;
            setOpen(true);
            setHighlight(0);
          }}
          onClick={() => {
            if (open) return;
            setOpen(true);
            setHighlight(0);
          }}
          onChange={(event) => {
            onChange(event.target.value);
            setShowAll(false);
            setBrowsedByKeys(false);
            setOpen(true);
            setHighlight(0);
          }}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          aria-label={`Show ${label.toLocaleLowerCase()} suggestions`}
          disabled={disabled}
          onMouseDown={(event) => event.preventDefault()}
          onClick={toggleFromButton}
        >
          <ChevronDown size={17} />
        </button>
      </div>
      {open &&
        createPortal(
          <div
            ref={popupRef}
            className="search-select-popup unified-dropdown"
            data-direction={placement?.direction ?? "down"}
            style={{
              position: "fixed",
              zIndex: 2000,
              left: placement?.left,
              width: placement?.width,
              top: placement?.top,
              bottom: placement?.bottom,
              maxHeight: placement?.maxHeight,
              visibility: placement ? "visible" : "hidden",
            }}
          >
            <div role="listbox" id={listId} aria-label={label}>
              {shown.map((option, index) => (
                <div
                  key={index}
                  id={optionId(index)}
                  role="option"
                  aria-label={optionName?.(option)}
                  aria-selected={index === highlight}
                  className={index === highlight ? "highlighted" : undefined}
                  onMouseEnter={() => setHighlight(index)}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => choose(option)}
                >
                  {renderOption(option)}
                </div>
              ))}
            </div>
            {shown.length === 0 && (
              <p className="search-select-empty" role="status">
                {empty}
              </p>
            )}
          </div>,
          document.body,
        )}
    </div>
  );
}
