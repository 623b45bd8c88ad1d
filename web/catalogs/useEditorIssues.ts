import { useEffect, useState, type RefObject } from "react";
import type { FieldIssue } from "../rules/fieldIssues";

/**
 * The marks and the message line of a sectioned editor. Showing issues marks
 * every issue's field, opens the first one's section, shows its message and
 * focuses its field once the view has updated; typing in a field clears its
 * mark and the message.
 */
export function useEditorIssues(root: RefObject<HTMLElement | null>, fieldAttribute: string, openSection: (section: number) => void) {
  const [issues, setIssues] = useState<FieldIssue[]>([]);
  const [message, setMessage] = useState("");
  const [focusRequest, setFocusRequest] = useState<{ key: string } | null>(null);

  useEffect(() => {
    if (!focusRequest) return;
    root.current?.querySelector<HTMLElement>(`[${fieldAttribute}="${CSS.escape(focusRequest.key)}"]`)?.focus();
  }, [focusRequest, root, fieldAttribute]);

  return {
    message,
    setMessage,
    invalid: (key: string) => issues.some((issue) => issue.key === key),
    /** The first issue's field points to the message line. */
    describedBy: (key: string, messageId: string) => (issues[0]?.key === key ? messageId : undefined),
    show(found: readonly FieldIssue[]) {
      if (found.length === 0) return;
      setIssues([...found]);
      openSection(found[0].section);
      setMessage(found[0].message);
      setFocusRequest({ key: found[0].key });
    },
    clear(key: string) {
      setIssues((current) => current.filter((issue) => issue.key !== key));
      setMessage("");
    },
  };
}
