import type { DetailPair } from "./requestDetails";

/** Labelled values side by side, each value kept in its own reading order. */
export function PairList({ className, pairs }: { className: string; pairs: readonly DetailPair[] }) {
  return (
    <dl className={className}>
      {pairs.map(([label, value]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>
            <bdi>{value}</bdi>
          </dd>
        </div>
      ))}
    </dl>
  );
}
