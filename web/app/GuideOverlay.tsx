import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { GUIDE_STEPS, guideCardPlacement, markGuide, type Box, type GuideStatus } from "./guide";
import { focusScreenHeading } from "../widgets/focusAfterDismiss";
import { isDrawn } from "../widgets/isDrawn";
import { placeFocus } from "../widgets/placeFocus";

const BODY_ID = "workspace-guide-body";
const SPOTLIGHT_MARGIN = 4;

type GuideOverlayProps = { email: string; finish: () => void };

const targetOf = (step: number) => document.querySelector<HTMLElement>(`[data-guide="${GUIDE_STEPS[step].target}"]`);
const boxOf = (element: HTMLElement): Box => {
  const { left, top, right, bottom } = element.getBoundingClientRect();
  return { left, top, right, bottom };
};

/** The walkthrough over the sidebar: one navigation button at a time, moved on by clicking it or "Next". */
export function GuideOverlay({ email, finish }: GuideOverlayProps) {
  const [step, setStep] = useState(0);
  const [box, setBox] = useState<Box | null>(null);
  const [viewport, setViewport] = useState({ width: innerWidth, height: innerHeight });
  const cardRef = useRef<HTMLElement>(null);
  const targetRef = useRef<HTMLElement | null>(null);
  const returnFocus = useRef<Element | null>(document.activeElement);
  const last = step === GUIDE_STEPS.length - 1;

  const end = (status: GuideStatus) => {
    markGuide(email, status);
    finish();
    // Opened over a screen just swapped in, the guide took the focus from nothing: the screen's heading has it back.
    const back = returnFocus.current;
    if (back instanceof HTMLElement && back !== document.body && back.isConnected && isDrawn(back)) placeFocus(back, { preventScroll: true });
    else focusScreenHeading();
  };
  const advance = () => (last ? end("completed") : setStep(step + 1));
  const actions = useRef({ end, advance });
  actions.current = { end, advance };

  useLayoutEffect(() => {
    const target = targetOf(step);
    targetRef.current = target;
    const measure = () => {
      setViewport({ width: innerWidth, height: innerHeight });
      setBox(target ? boxOf(target) : null);
    };
    if (target) {
      target.scrollIntoView?.({ block: "nearest", inline: "nearest", behavior: "instant" });
      target.setAttribute("aria-describedby", BODY_ID);
    }
    measure();
    if (cardRef.current) placeFocus(cardRef.current, { preventScroll: true });
    const resizing = typeof ResizeObserver === "function" && target ? new ResizeObserver(measure) : null;
    if (target) resizing?.observe(target);
    addEventListener("resize", measure);
    addEventListener("scroll", measure, true);
    return () => {
      target?.removeAttribute("aria-describedby");
      resizing?.disconnect();
      removeEventListener("resize", measure);
      removeEventListener("scroll", measure, true);
    };
  }, [step]);

  useEffect(() => {
    const inCard = (node: EventTarget | null) => node instanceof Node && cardRef.current?.contains(node) === true;
    const onTarget = (node: EventTarget | null) => node instanceof Node && targetRef.current?.contains(node) === true;
    const onClick = (event: MouseEvent) => {
      if (inCard(event.target)) return;
      if (onTarget(event.target)) {
        setTimeout(() => actions.current.advance());
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        actions.current.end("skipped");
        return;
      }
      if (event.key === "Tab") {
        const cycle = [targetRef.current, ...(cardRef.current?.querySelectorAll<HTMLButtonElement>("button:not(:disabled)") ?? [])].filter(
          (element): element is HTMLElement => element !== null,
        );
        const index = cycle.indexOf(document.activeElement as HTMLElement);
        const next = event.shiftKey ? (index <= 0 ? cycle.length - 1 : index - 1) : (index + 1) % cycle.length;
        event.preventDefault();
        if (cycle[next]) placeFocus(cycle[next]);
        return;
      }
      if (!inCard(event.target) && !onTarget(event.target)) {
        event.preventDefault();
        event.stopPropagation();
      }
    };
    document.addEventListener("click", onClick, true);
    document.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("click", onClick, true);
      document.removeEventListener("keydown", onKey, true);
    };
  }, []);

  const rtl = document.documentElement.dir === "rtl";
  const card = guideCardPlacement(box, viewport, rtl);
  const current = GUIDE_STEPS[step];
  return (
    <div className="workspace-guide-layer" aria-label="Workspace walkthrough">
      {box ? (
        <div
          className="guide-spotlight"
          style={{
            left: box.left - SPOTLIGHT_MARGIN,
            top: box.top - SPOTLIGHT_MARGIN,
            width: box.right - box.left + 2 * SPOTLIGHT_MARGIN,
            height: box.bottom - box.top + 2 * SPOTLIGHT_MARGIN,
          }}
        >
          <span className="guide-cursor" aria-hidden="true">
            ➤
          </span>
        </div>
      ) : (
        <div className="guide-dimmer" />
      )}
      <section
        ref={cardRef}
        className="guide-card"
        role="dialog"
        aria-modal="false"
        aria-labelledby="workspace-guide-title"
        tabIndex={-1}
        style={{ left: card.left, top: card.top, width: card.width, maxHeight: card.maxHeight }}
      >
        <span className="eyebrow">YOUR WORKSPACE, ONE STEP AT A TIME</span>
        <h2 id="workspace-guide-title">{current.title}</h2>
        <p id={BODY_ID}>{current.text}</p>
        <div className="guide-progress">
          <span aria-live="polite">
            Step {step + 1} of {GUIDE_STEPS.length}
          </span>
          <span className="guide-dots" aria-hidden="true">
            {GUIDE_STEPS.map((entry, index) => (
              <i key={entry.target} className={index === step ? "current" : undefined} />
            ))}
          </span>
        </div>
        <div className="guide-actions">
          <button type="button" className="text-button" onClick={() => end("skipped")}>
            Skip guide
          </button>
          <span className="guide-steps">
            <button type="button" disabled={step === 0} onClick={() => setStep(step - 1)}>
              Back
            </button>
            <button type="button" className="primary" onClick={advance}>
              {last ? "Finish" : "Next"} →
            </button>
          </span>
        </div>
      </section>
    </div>
  );
}
