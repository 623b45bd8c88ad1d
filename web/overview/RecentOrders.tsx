import { ArrowUpRight } from "lucide-react";
import type { JsonRecord } from "../rules/values/json";
import { EmptyState } from "../widgets/EmptyState";
import type { ScreenProps } from "../screenContract/screenProps";
import { StatusBadge } from "../widgets/StatusBadge";

const text = (value: unknown) => (typeof value === "string" ? value : "");

/** The latest work orders, newest first, each opening its dialog. */
export function RecentOrders({ orders, screen, viewAll }: { orders: readonly JsonRecord[]; screen: ScreenProps; viewAll: () => void }) {
  return (
    <section className="panel recent-orders" aria-label="Recent work orders">
      <div className="panel-heading">
        <h2>Recent work orders</h2>
        <button type="button" className="text-button" onClick={viewAll}>
          View all →
        </button>
      </div>
      {orders.length === 0 ? (
        <EmptyState title="Ready for your first service call" detail="Create a request, assign a technician, and keep the whole job together." />
      ) : (
        orders.map((order) => (
          <button key={text(order.id)} type="button" className="recent-order" onClick={() => screen.open("orders", order)}>
            <b className="recent-order-number">{text(order.number)}</b>
            <span className="recent-order-client">{screen.name("clients", text(order.clientId))}</span>
            <span className="recent-order-service">{text(order.serviceName)}</span>
            <StatusBadge value={text(order.status)} />
            <ArrowUpRight size={16} aria-hidden="true" />
          </button>
        ))
      )}
    </section>
  );
}
