// The signed-in business: what the application, its screens and its frame all hold.
import type { WorkspaceState } from "./workspaceState";

/** The signed-in business as the backend answers it. */
export interface Workspace {
  id: string;
  email: string;
  owner: string;
  ownerAvatar: string | null;
  version: string;
  state: WorkspaceState;
  /**
   * Present only when the stored state cannot be read (then `state` is null): the backend's text that says why. Such a
   * workspace is restored from a backup copy before anything else is shown or saved.
   */
  unreadableState?: string;
  guideSeen: boolean;
  needsMasterPassword: boolean;
  needsCompanySetup: boolean;
}

/** The largest backup file a restore accepts (120 MiB); what a download writes never exceeds it. */
export const BACKUP_IMPORT_LIMIT_BYTES = 120 * 1024 * 1024;
