import { assignZones } from "../catalogs/serviceZones";
import type { JsonRecord } from "../values/json";
import { commitChanges } from "./commitChanges";
import { enqueueWrite } from "./writeQueue";

/**
 * Stores the zone of every client, site, employee, request and work order as
 * the stored zones give it, in one write of the queue; nothing is sent when
 * every record already carries its zone. Gives the workspace as stored.
 */
export function commitAssignedZones(): Promise<JsonRecord> {
  return enqueueWrite(async () => (await commitChanges((_workspace, state) => ({ state: assignZones(state), result: null }), false)).workspace);
}
