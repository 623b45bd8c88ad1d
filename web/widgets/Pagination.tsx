import { pageRangeText } from "./paging";
import { Pager } from "./Pager";

type PaginationProps = { count: number; page: number; pages: number; change: (page: number) => void };

/** The pager for screens that keep their own page number, with one button per page. */
export function Pagination({ count, page, pages, change }: PaginationProps) {
  const numbers = Array.from({ length: pages }, (_, index) => index + 1);
  return (
    <Pager className="pagination">
      <span>{pageRangeText(count, page)}</span>
      <div>
        <button type="button" disabled={page <= 1} onClick={() => change(page - 1)}>
          Previous
        </button>
        {numbers.map((number) => (
          <button
            key={number}
            type="button"
            aria-current={number === page ? "page" : undefined}
            onClick={() => change(number)}
          >
            {number}
          </button>
        ))}
        <button type="button" disabled={page >= pages} onClick={() => change(page + 1)}>
          Next
        </button>
      </div>
    </Pager>
  );
}
