// What the sign-in and onboarding screens exchange with the shell and the backend.
import type { WorkspaceState } from "../rules/workspaceState";

/** The signed-in business as the backend answers it. */
export interface Workspace {
  id: string;
  email: string;
  owner: string;
  ownerAvatar: string | null;
  version: string;
  state: WorkspaceState;
  guideSeen: boolean;
  needsMasterPassword: boolean;
  needsCompanySetup: boolean;
}

/** What the master-password and company-setup screens get from the shell. */
export interface SetupProps {
  workspace: Workspace;
  done: (workspace: Workspace) => void;
  logout: () => void;
  /** The message of a sign-out that failed, shown on the screen itself. */
  signOutError?: string;
}

/** Whether the installation has an owner, and whether that owner can unlock with the master password. */
export interface DeviceStatus {
  locked: boolean;
  email?: string | null;
  name?: string | null;
  hasMasterPassword?: boolean;
}

/** The message of a failed request, or the fallback when it carries none. */
export function messageOf(failure: unknown, fallback: string): string {
  const message = failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "";
  return message || fallback;
}
