import { useEffect, useRef, useState } from "react";
import { messageOf } from "../rules/values/failure";
import type { Workspace } from "../rules/state/workspace";
import { backend } from "../widgets/backend";

const POLL_INTERVAL_MS = 1_200;

const wait = (ms: number) => new Promise((done) => setTimeout(done, ms));
const cancelAttempt = (id: string) => backend().request("google/cancel", { id }).catch(() => undefined);

interface GoogleHandlers {
  onLogin: (workspace: Workspace) => void;
  setError: (message: string) => void;
  setNotice: (message: string) => void;
  setBusy: (busy: boolean) => void;
}

/**
 * Google sign-in through the system browser: start an attempt, poll it every
 * 1.2 s until it answers a workspace, and cancel it on request or when the
 * screen goes away. A generation number tells a stale run from the current one.
 */
export function useGoogleSignIn({ onLogin, setError, setNotice, setBusy }: GoogleHandlers) {
  const [waiting, setWaiting] = useState(false);
  const attempt = useRef<string | null>(null);
  const generation = useRef(0);

  useEffect(
    () => () => {
      generation.current += 1;
      const held = attempt.current;
      attempt.current = null;
      if (held) void cancelAttempt(held);
    },
    [],
  );

  async function start() {
    const run = ++generation.current;
    setError("");
    setNotice("Opening Google in your browser…");
    setBusy(true);
    setWaiting(true);
    const placeholder = crypto.randomUUID();
    attempt.current = placeholder;
    try {
      const { id } = await backend().request<{ id: string }>("google/start");
      if (attempt.current !== placeholder) {
        void cancelAttempt(id);
        return;
      }
      attempt.current = id;
      setNotice("Complete Google sign-in in your browser, then return here.");
      while (attempt.current === id) {
        await wait(POLL_INTERVAL_MS);
        if (attempt.current !== id) return;
        const answer = await backend().request<{ pending?: boolean; workspace?: Workspace }>("google/poll", { id });
        if (attempt.current !== id) return;
        if (answer.workspace) {
          // Handed over while the attempt is still held, so a workspace the application
          // cannot take in is reported here like any other failure.
          onLogin(answer.workspace);
          attempt.current = null;
          return;
        }
      }
    } catch (failure) {
      if (run === generation.current && attempt.current !== null) {
        setError(messageOf(failure, "Unable to complete operation"));
        setNotice("");
      }
    } finally {
      if (run === generation.current) {
        attempt.current = null;
        setBusy(false);
        setWaiting(false);
      }
    }
  }

  function cancel() {
    generation.current += 1;
    const held = attempt.current;
    attempt.current = null;
    if (held) void cancelAttempt(held);
    setBusy(false);
    setWaiting(false);
    setNotice("Google sign-in cancelled.");
  }

  return { waiting, start, cancel };
}
