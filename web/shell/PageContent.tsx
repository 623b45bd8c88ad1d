import { EmptyState } from "./EmptyState";
import type { PageId } from "./pages";
import type { ScreenProps } from "./screenProps";

/**
 * The current page's screen. Each page's own screen takes its place here as it
 * is built; until then the page shows its title and an empty state.
 */
export function PageContent({ title }: { page: PageId; title: string; screen: ScreenProps }) {
  return <EmptyState title={title} detail="This part of your workspace is on its way." />;
}
