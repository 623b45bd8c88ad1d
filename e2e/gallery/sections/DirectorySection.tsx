import { useState } from "react";
import { DirectoryTable, type DirectoryColumn } from "../../../web/widgets/DirectoryTable";
import { Pagination } from "../../../web/widgets/Pagination";
import { StatusBadge } from "../../../web/widgets/StatusBadge";
import { pageCount, pageRows } from "../../../web/widgets/paging";

type Order = { id: string; number: string; client: string; status: string; note: string };

const STATUSES = ["Scheduled", "In Progress", "On Hold", "Completed"];
const CLIENTS = ["Perera Stores", "Lanka Hotels", "Hill Country Tea", "Galle Fort Café", "Kandy Clinic"];

const ORDERS: Order[] = Array.from({ length: 23 }, (_, index) => ({
  id: `order-${index + 1}`,
  number: `WO-${String(index + 1).padStart(4, "0")}`,
  client: CLIENTS[index % CLIENTS.length],
  status: STATUSES[index % STATUSES.length],
  note: index === 21 ? "Bring ladder" : "—",
}));

const COLUMNS: DirectoryColumn<Order>[] = [
  { label: "WORK ORDER", value: (order) => order.number },
  { label: "CLIENT", value: (order) => order.client },
  { label: "STATUS", value: (order) => <StatusBadge value={order.status} /> },
  { label: "NOTE", value: (order) => order.note, optional: true },
  { label: "EMPTY OPTIONAL", value: () => "--", optional: true },
];

export function DirectorySection() {
  const [search, setSearch] = useState("");
  const [page, setPage] = useState(1);
  const rows = ORDERS.filter((order) => order.client.toLowerCase().includes(search.toLowerCase()));
  return (
    <section className="panel" data-testid="directory">
      <h2>Directory table and pager</h2>
      <div className="gallery-row">
        <input aria-label="Search orders" placeholder="Search" value={search} onChange={(event) => setSearch(event.target.value)} />
      </div>
      <DirectoryTable rows={rows} columns={COLUMNS} label="Work Orders" resetKey={search} />
      <h3 style={{ marginTop: 24 }}>Pager kept by its screen</h3>
      <p className="gallery-output" data-testid="pager-rows">
        {pageRows(ORDERS, page)
          .map((order) => order.number)
          .join(", ")}
      </p>
      <Pagination count={ORDERS.length} page={page} pages={pageCount(ORDERS.length)} change={setPage} />
    </section>
  );
}
