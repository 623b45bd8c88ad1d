// The screen props are the only place where the root's workspace meets the
// functions it hands out. They are made here, outside the root's own body:
// every closure the root makes shares one scope with the others made in the
// same render, and some of them (callbacks kept while their inputs stay, an
// effect's clean-up) outlive that render by far. Were the workspace in that
// scope, each of them would keep the workspace of its render in memory beside
// every later one.
import { useMemo } from "react";
import type { Workspace } from "../rules/state/workspace";
import type { ScreenProps } from "../screenContract/screenProps";
import { recordField } from "./workspaceIntake";

/** Everything a screen is given except the workspace and what reads it. */
export type ScreenParts = Omit<ScreenProps, "workspace" | "name">;

/** The props of every screen for the workspace, or null without one; the same object while neither input changes. */
export function useScreenProps(workspace: Workspace | null, parts: ScreenParts): ScreenProps | null {
  return useMemo(
    () =>
      workspace && {
        ...parts,
        workspace,
        name: (collection: string, id: string, field?: string) => recordField(workspace, collection, id, field),
      },
    [workspace, parts],
  );
}
