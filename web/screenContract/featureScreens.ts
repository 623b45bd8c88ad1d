// How a feature folder offers its pages and dialogs to the application.
import type { ComponentType } from "react";
import type { PageId } from "./pages";
import type { ModalRequest, ScreenProps } from "./screenProps";

export type DialogProps = ScreenProps & { modal: ModalRequest };

export interface FeatureScreens {
  /** The screen drawn for a page of the workspace. */
  pages: Partial<Record<PageId, ComponentType<ScreenProps>>>;
  /** The dialog drawn for a `ModalRequest` kind. */
  dialogs: Record<string, ComponentType<DialogProps>>;
}
