// The app-update state the application keeps for the settings page, so that
// an install started there runs on, and shows, whichever page is open.
import type { Notify } from "../widgets/notify";

export interface UpdateInfo {
  available: boolean;
  version: string;
  notes: string;
}

export interface AppUpdates {
  info: UpdateInfo;
  /** The time of the owner's last successful check, as stored. */
  lastCheck: string;
  checking: boolean;
  /** True from "Download and install" until the install answers: one install at a time. */
  installing: boolean;
  /** The last install's failure, kept until the next install starts. */
  installMessage: string;
  /** The install message line's turn, which draws the line anew for each failure. */
  installMessageTurn: number;
  check: () => Promise<void>;
  /** Installs the offered release, losing the settings draft as it stands; gives whether the dialog may close. */
  install: (notify: Notify) => Promise<boolean>;
  /** Stops the running install before its installer starts. */
  cancel: () => Promise<void>;
}
