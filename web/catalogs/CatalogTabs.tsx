type CatalogTabsProps<Tab extends string> = { label: string; tabs: readonly Tab[]; current: Tab; change: (tab: Tab) => void };

/** The page's tabs between its tables. */
export function CatalogTabs<Tab extends string>({ label, tabs, current, change }: CatalogTabsProps<Tab>) {
  return (
    <div className="module-tabs catalog-tabs" role="tablist" aria-label={label}>
      {tabs.map((tab) => (
        <button key={tab} type="button" role="tab" aria-selected={tab === current} onClick={() => change(tab)}>
          {tab}
        </button>
      ))}
    </div>
  );
}
