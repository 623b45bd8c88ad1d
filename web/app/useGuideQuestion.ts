import { useEffect, useRef } from "react";
import { guideDone } from "./guide";
import { backendRoad } from "./backendRoad";

type Question = { email: string; answer: Promise<boolean> };

/**
 * Asks the backend once per owner whether the guide is due (it says yes only
 * the first time) and opens it unless this installation remembers it as done.
 * A failed question is forgotten, so that it is asked again later.
 */
export function useGuideQuestion(email: string, ready: boolean, seen: boolean, openGuide: () => void): () => void {
  const question = useRef<Question | null>(null);
  const currentEmail = useRef(email);
  currentEmail.current = email;

  useEffect(() => {
    if (!email || !ready || seen) return;
    if (question.current?.email !== email) {
      const answer = backendRoad.request<{ showGuide?: boolean }>("guide", {}).then((reply) => reply?.showGuide === true);
      question.current = { email, answer };
      answer.then(
        (show) => {
          if (show && currentEmail.current === email && !guideDone(email)) openGuide();
        },
        () => {
          if (question.current?.answer === answer) question.current = null;
        },
      );
    }
  }, [email, ready, seen, openGuide]);

  return () => {
    question.current = null;
  };
}
