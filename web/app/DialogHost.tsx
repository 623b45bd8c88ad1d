import { Dialog } from "../widgets/Dialog";
import { EmptyState } from "../widgets/EmptyState";
import { ErrorBoundary } from "./ErrorBoundary";
import { RecoveryView } from "./RecoveryView";
import { dialogScreen } from "./screenRegistry";
import type { ModalRequest, ScreenProps } from "../screenContract/screenProps";

const DIALOG_TITLES: Record<string, string> = {
  "run-sheet": "Daily Run Sheets",
  requests: "Service Request",
  "request-details": "Service Request",
  orders: "Work Order",
  scan: "Scan Client Pass",
};

const titleOf = (modal: ModalRequest) => DIALOG_TITLES[modal.kind] ?? "Record";

/** The dialog of a kind; a kind without a dialog of its own shows its title and an empty state. */
function RoutedDialog({ screen }: { screen: ScreenProps & { modal: ModalRequest } }) {
  const Routed = dialogScreen(screen.modal.kind);
  if (Routed) return <Routed {...screen} />;
  const title = titleOf(screen.modal);
  return (
    <Dialog title={title} close={screen.close}>
      <div className="dialog-body">
        <EmptyState title={title} detail="This part of your workspace is on its way." />
      </div>
    </Dialog>
  );
}

/** The one open dialog; a failure while drawing it leaves the rest of the interface and its state alone. */
export function DialogHost({ screen }: { screen: ScreenProps & { modal: ModalRequest } }) {
  const { modal, close } = screen;
  const id = typeof modal.data.id === "string" ? modal.data.id : "";
  const key = modal.kind === "run-sheet" ? modal.kind : `${modal.kind}-${id}`;
  return (
    <ErrorBoundary
      key={key}
      resetKey={key}
      logLabel="Workspace dialog error:"
      fallback={(failure, reset) => (
        <Dialog title={titleOf(modal)} close={close}>
          <div className="dialog-body">
            <RecoveryView failure={failure} leaveLabel="Close" leave={close} retry={reset} />
          </div>
        </Dialog>
      )}
    >
      <RoutedDialog screen={screen} />
    </ErrorBoundary>
  );
}
