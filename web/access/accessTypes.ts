// What the sign-in and onboarding screens exchange with the application and the backend.
import type { Workspace } from "../rules/state/workspace";

/** What the master-password and company-setup screens get from the application. */
export interface SetupProps {
  workspace: Workspace;
  done: (workspace: Workspace) => void;
  logout: () => void;
  /** The message of a sign-out that failed, shown on the screen itself. */
  signOutError?: string;
  /** The sign-out message's turn: a new one draws the line anew, the same message included. */
  signOutErrorTurn?: number;
}

/** Whether the installation has an owner, and whether that owner can unlock with the master password. */
export interface DeviceStatus {
  locked: boolean;
  email?: string | null;
  name?: string | null;
  hasMasterPassword?: boolean;
}
