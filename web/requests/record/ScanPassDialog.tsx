import { useEffect, useRef, useState, type FormEvent } from "react";
import { checkRefusal } from "../../rules/values/failure";
import { Dialog } from "../../widgets/Dialog";
import type { DialogProps } from "../../screenContract/featureScreens";
import { Field } from "../../widgets/Field";
import { placeFocus } from "../../widgets/placeFocus";
import { useFieldRefusal } from "../../widgets/useFieldRefusal";
import { useFocusBack } from "../../widgets/useFocusBack";
import { clientOfPass, PASS_NOT_FOUND } from "./passLookup";
import "./record.css";
import { MessageLine } from "../../widgets/MessageLine";

const MESSAGE_ID = "scan-pass-message";
const CODE_ID = "scan-pass-code";

/** Looks a client up by the code of the client's pass and starts a new service request for that client. */
export function ScanPassDialog({ modal, close, workspace, run, busy, error, errorTurn, newRequest, translate }: DialogProps) {
  const [code, setCode] = useState(() => (typeof modal.data.code === "string" ? modal.data.code : ""));
  const codeRef = useRef<HTMLInputElement>(null);
  // "Find client" is disabled while the look-up runs: the focus comes back to it.
  const holdFocus = useFocusBack(busy);
  // The dialog's line shows the look-up's own failure.
  const refuse = useFieldRefusal(MESSAGE_ID, [error, () => undefined], { code: CODE_ID });
  // The dialog takes the focus as it opens; the code box takes it right after.
  useEffect(() => {
    if (codeRef.current) placeFocus(codeRef.current);
  }, []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    holdFocus();
    const client = clientOfPass(workspace.state.clients, code);
    void run(async () => {
      if (!client) throw new Error(PASS_NOT_FOUND);
      newRequest(String(client.id));
    });
    if (!client) refuse(checkRefusal(PASS_NOT_FOUND, "code"));
  };

  return (
    <Dialog title="Scan a client pass" close={close}>
      <form className="dialog-body request-scan-form" noValidate onSubmit={submit}>
        <Field label="Scan QR / barcode, then press Enter" wide>
          <input ref={codeRef} id={CODE_ID} value={code} required autoComplete="off" spellCheck={false} onChange={(event) => setCode(event.target.value)} />
        </Field>
        <p className="request-scan-note">A keyboard-mode scanner can enter the stable pass identifier here.</p>
        <MessageLine message={error} turn={errorTurn} id={MESSAGE_ID} />
        <div className="actions">
          <button type="button" onClick={close}>
            {translate("Cancel")}
          </button>
          <button type="submit" className="primary" disabled={busy}>
            {busy ? "Saving…" : "Find client"}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
