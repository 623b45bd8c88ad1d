import { Package } from "lucide-react";
import "./productThumb.css";

type ProductThumbProps = { image?: string; large?: boolean };

/** A product's image, or a placeholder icon when it has none. */
export function ProductThumb({ image, large = false }: ProductThumbProps) {
  const className = large ? "product-thumb large" : "product-thumb";
  if (image) return <img className={className} src={image} alt="" />;
  return (
    <span className={`${className} empty-thumb`} role="img" aria-label="No product image">
      <Package size={large ? 40 : 21} aria-hidden="true" />
    </span>
  );
}
