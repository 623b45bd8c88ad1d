import { messageOf } from "../rules/values/failure";
import { ForwardArrow } from "../widgets/ForwardArrow";

type RecoveryProps = { failure: unknown; leaveLabel: string; leave: () => void; retry: () => void };

/** What a page or dialog shows in place of content that failed to draw. */
export function RecoveryView({ failure, leaveLabel, leave, retry }: RecoveryProps) {
  return (
    <section className="error-recovery-view" role="alert" aria-live="assertive">
      <div className="error-recovery-emblem" aria-hidden="true">
        <i className="error-recovery-dot one" />
        <i className="error-recovery-dot two" />
        <span className="error-recovery-core">!</span>
      </div>
      <span className="eyebrow">LET’S GET YOU BACK ON TRACK</span>
      <h2>
        A small pause.
        <br />
        A fresh start.
      </h2>
      <p>We couldn't open this part of your workspace. Try again or return to your overview.</p>
      <span className="error-recovery-pill">{messageOf(failure, "Something went wrong")}</span>
      <div className="error-recovery-actions">
        <button type="button" className="primary" onClick={leave}>
          {leaveLabel} <ForwardArrow />
        </button>
        <button type="button" onClick={retry}>
          Try again
        </button>
      </div>
    </section>
  );
}
