// @vitest-environment jsdom
import { buildEquipment } from "../rules/catalogs/equipment";
import { buildProduct } from "../rules/catalogs/products";
import { buildService } from "../rules/catalogs/services";
import { buildServiceZone } from "../rules/catalogs/serviceZones";
import { EQUIPMENT_SCHEMA, PRODUCT_SCHEMA, SERVICE_SCHEMA, SERVICE_ZONE_SCHEMA } from "../rules/state/recordSchemas";
import { describeOddRecordPages } from "../screenContract/oddRecordPages.fixture";
import { EquipmentScreen } from "./EquipmentScreen";
import { ProductsScreen } from "./ProductsScreen";
import { ServicesScreen } from "./ServicesScreen";
import { ServiceZonesScreen } from "./ZonesScreen";

describeOddRecordPages([
  {
    page: "Equipment", Screen: EquipmentScreen, schema: EQUIPMENT_SCHEMA, sound: "EQP-0002",
    records: () => ["Split AC", "Ladder"].map((name, i) => ({ ...buildEquipment({ name, model: "M1" }, null, []), number: `EQP-000${i + 1}` })),
  },
  {
    page: "Products", Screen: ProductsScreen, schema: PRODUCT_SCHEMA, sound: "PRD-0002",
    records: () => ["Camera", "Cable"].map((name, i) => ({ ...buildProduct({ name, description: "Part", sellingPrice: "120", availableStock: "3" }, null, []), number: `PRD-000${i + 1}` })),
  },
  {
    page: "Services", Screen: ServicesScreen, schema: SERVICE_SCHEMA, sound: "SRV-0002",
    records: () => ["AC Service", "AC Repair"].map((name, i) => ({ ...buildService({ name, standardFee: "4500", estimatedDuration: "90" }, null, []), number: `SRV-000${i + 1}` })),
  },
  {
    page: "Zones", Screen: ServiceZonesScreen, schema: SERVICE_ZONE_SCHEMA, sound: "ZON-0002",
    records: () => [["Hill Country", "Kandy"], ["South", "Galle"]].map(([name, city], i) => ({ ...buildServiceZone({ name, cities: [city] }, null, []), number: `ZON-000${i + 1}` })),
  },
]);
