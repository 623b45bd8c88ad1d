import { EmptyState } from "../widgets/EmptyState";
import type { PageId } from "../screenContract/pages";
import { pageScreen } from "./screenRegistry";
import type { ScreenProps } from "../screenContract/screenProps";

/** The current page's screen; a page without a screen of its own shows its title and an empty state. */
export function PageContent({ page, title, screen }: { page: PageId; title: string; screen: ScreenProps }) {
  const Screen = pageScreen(page);
  if (Screen) return <Screen {...screen} />;
  return <EmptyState title={title} detail="This part of your workspace is on its way." />;
}
