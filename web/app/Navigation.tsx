import { groupOfPage, NAV_FOOTER_GROUPS, NAV_GROUPS, type NavGroup, type PageId } from "../screenContract/pages";

type NavigationProps = { page: PageId; navigate: (page: PageId) => void; translate: (label: string) => string };

function GroupButton({ group, active, navigate, translate }: { group: NavGroup; active: boolean } & Omit<NavigationProps, "page">) {
  const Icon = group.icon;
  return (
    <button
      type="button"
      data-guide={group.id}
      className={active ? "active" : undefined}
      aria-current={active ? "page" : undefined}
      onClick={() => navigate(group.pages[0].id)}
    >
      <Icon size={18} aria-hidden="true" />
      {translate(group.label)}
    </button>
  );
}

/** The sidebar's groups; a group's button opens its first page. */
export function MainNavigation({ page, navigate, translate }: NavigationProps) {
  const current = groupOfPage(page);
  const button = (group: NavGroup) => (
    <GroupButton key={group.id} group={group} active={current === group} navigate={navigate} translate={translate} />
  );
  return (
    <nav className="compact-main-nav" aria-label="Main Navigation">
      {NAV_GROUPS.map(button)}
      <span className="eyebrow nav-label nav-section-label">{translate("Organization").toLocaleUpperCase()}</span>
      {NAV_FOOTER_GROUPS.map(button)}
    </nav>
  );
}

/** The pages of the current group, when it has more than one. */
export function ModuleTabs({ page, navigate, translate }: NavigationProps) {
  const group = groupOfPage(page);
  if (!group || group.pages.length < 2) return null;
  return (
    <nav className="module-tabs" aria-label={`${group.label} Sections`}>
      {group.pages.map((entry) => (
        <button
          key={entry.id}
          type="button"
          aria-current={entry.id === page ? "page" : undefined}
          onClick={() => navigate(entry.id)}
        >
          {translate(entry.label)}
        </button>
      ))}
    </nav>
  );
}
