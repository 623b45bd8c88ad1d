import { useEffect, useLayoutEffect, type RefObject } from "react";

/** While a floating list is open, places it now and again whenever the window is resized or anything scrolls. */
export function useFollowingPlacement(open: boolean, place: () => void): void {
  useLayoutEffect(() => {
    if (!open) return;
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
    };
  }, [open, place]);
}

/** While open, a pointer press outside every given element calls `outside`. */
export function useOutsidePress(open: boolean, inside: readonly RefObject<HTMLElement | null>[], outside: () => void): void {
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (inside.some((ref) => ref.current?.contains(target))) return;
      outside();
    };
    document.addEventListener("pointerdown", onPointerDown);
    return () => document.removeEventListener("pointerdown", onPointerDown);
  }, [open]);
}
