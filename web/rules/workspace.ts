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
  guideSeen: boolean;
  needsMasterPassword: boolean;
  needsCompanySetup: boolean;
}
