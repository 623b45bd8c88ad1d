// For component tests: the workspace the backend answers once the owner is signed in.
import type { Workspace } from "../state/workspace";

export const OWNER_EMAIL = "owner@lanka-cool.lk";

export function workspaceFixture(flags: Partial<Workspace> = {}, settings: Record<string, unknown> = {}): Workspace {
  return {
    id: "5f0c6f5e-7d44-4c8e-9b7b-0d1f4c2a9e11",
    email: OWNER_EMAIL,
    owner: "Nimal Perera",
    ownerAvatar: null,
    version: "1.0.0",
    guideSeen: true,
    needsMasterPassword: false,
    needsCompanySetup: false,
    state: { schema: 1, settings: { name: "Lanka Cool Services", ...settings } } as unknown as Workspace["state"],
    ...flags,
  };
}
