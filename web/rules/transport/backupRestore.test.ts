import { afterEach, describe, expect, it } from "vitest";
import { apiRequest } from "./apiRequest";
import { paths, removeBridgeDouble, withBridge } from "./installedBridge.fixture";
import type { JsonRecord } from "../values/json";
import { fixtureWorkspace } from "../workspace/workspace.fixture";

afterEach(removeBridgeDouble);

describe("restore", () => {
  it.each([
    [{ format: "quorin-kvt", version: 2, state: {} }, "This is not a QUORIN KVT backup"],
    [{ format: "other", version: 1, state: {} }, "This is not a QUORIN KVT backup"],
    [{ format: "quorin-kvt", version: 1, state: { schema: 2 } }, "Unsupported backup format"],
  ])("refuses %j before anything is sent", async (backup, message) => {
    const double = withBridge();
    await expect(apiRequest("restore", backup)).rejects.toThrow(message);
    expect(double.calls).toEqual([]);
  });

  it("restores a backup holding a stored amount that is not one as it was saved, but not one whose records repeat an id", async () => {
    const odd = (state: JsonRecord) => {
      const [product, ...rest] = state.products as JsonRecord[];
      return { ...state, products: [{ ...product, unitPriceCents: "1500" }, ...rest] };
    };
    const double = withBridge();
    const state = odd({ ...fixtureWorkspace() });
    await apiRequest("restore", { format: "quorin-kvt", version: 1, state });
    expect(paths(double)).toEqual(["restore"]);
    expect(((double.calls[0].args.body as JsonRecord).state as JsonRecord).products).toEqual(state.products);

    const repeated = odd({ ...fixtureWorkspace() });
    repeated.products = [...(repeated.products as JsonRecord[]), (repeated.products as JsonRecord[])[0]];
    await expect(apiRequest("restore", { format: "quorin-kvt", version: 1, state: repeated })).rejects.toThrow();
    expect(paths(double)).toEqual(["restore"]);
  });

  it("sends a checked backup whose state gains its missing collections", async () => {
    const double = withBridge();
    const state: JsonRecord = { ...fixtureWorkspace() };
    delete state.equipment;
    await apiRequest("restore", { format: "quorin-kvt", version: 1, state });
    expect(paths(double)).toEqual(["restore"]);
    expect((double.calls[0].args.body as JsonRecord).state).toMatchObject({ equipment: [] });
  });
});
