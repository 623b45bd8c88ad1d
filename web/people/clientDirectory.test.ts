import { describe, expect, it } from "vitest";
import type { Client } from "../rules/state/storedRecords";
import { zoneFinder } from "../rules/catalogs/serviceZones";
import { clientDirectoryRows, zonePillName } from "./clientDirectory";

const nimal: Client = {
  id: "a",
  number: "CLT-0001",
  name: "Nimal Perera",
  companyName: "Lake Stores",
  nic: "199512345678",
  phone: "+94771112223",
  mobile: "+94771112223",
  email: "nimal@example.lk",
  zoneId: "z1",
  contacts: [{ id: "k", name: "Saman Kumara", phone: "+94712223334", email: "saman@stores.lk", role: "Site Manager" }],
};
const kamal: Client = { id: "b", number: "CLT-0002", name: "Kamal Silva", phone: "+94775556666", zoneId: "z2" };

describe("the client search", () => {
  it.each<[string, string, boolean]>([
    ["an empty search", "", true],
    ["the number in lower case", "clt-0001", true],
    ["part of the company name", "lake", true],
    ["the NIC", "19951234", true],
    ["the e-mail", "NIMAL@EXAMPLE", true],
    ["a contact's name", "saman kum", true],
    ["a contact's role", "site manager", true],
    ["a contact's phone in national form", "071 222 3334", true],
    ["the phone as typed locally", "077 111 2223", true],
    ["the phone with the country code", "+94 77 111 2223", true],
    ["a trailing space no value holds", "perera ", false],
    ["a trailing space inside a value", "nimal ", true],
    ["a JSON key", "companyname", false],
    ["JSON punctuation across two values", "\",\"", false],
    ["a text spanning two values", "perera lake", false],
    ["a number that is nowhere", "0779999999", false],
  ])("%s", (_name, search, matches) => {
    expect(clientDirectoryRows([nimal], { search, zoneId: "" }).length === 1).toBe(matches);
  });
});

describe("clientDirectoryRows", () => {
  it.each<[string, string, string, string[]]>([
    ["no filter keeps stored order", "", "", ["a", "b"]],
    ["a zone keeps its clients", "", "z2", ["b"]],
    ["search and zone together", "kamal", "z1", []],
    ["search across clients", "clt-000", "", ["a", "b"]],
  ])("%s", (_name, search, zoneId, ids) => {
    expect(clientDirectoryRows([nimal, kamal], { search, zoneId }).map((client) => client.id)).toEqual(ids);
  });

  it("finds while a number or a name is typed key by key what it finds for the whole text at once", () => {
    const clients = [nimal, kamal];
    const ids = (list: Client[], search: string) => clientDirectoryRows(list, { search, zoneId: "" }).map((client) => client.id);
    for (const typed of ["(077) 111-2223", "+94 775", "kamal silva"]) {
      const prefixes = [...typed].map((_, end) => typed.slice(0, end + 1));
      const searches = [...prefixes, ...[...prefixes].reverse()];
      expect(searches.map((search) => ids(clients, search))).toEqual(searches.map((search) => ids([...clients], search)));
    }
  });

  it("finds a client saved again by its new values only", () => {
    const ids = (clients: Client[], search: string) => clientDirectoryRows(clients, { search, zoneId: "" }).map((client) => client.id);
    expect(ids([nimal], "nimal")).toEqual(["a"]);
    const renamed = { ...nimal, name: "Sunil Perera", email: "sunil@example.lk", phone: "+94770000001", mobile: "" };
    expect([ids([renamed], "nimal"), ids([renamed], "sunil"), ids([renamed], "077 111 2223"), ids([renamed], "0770000001")]).toEqual([[], ["a"], [], ["a"]]);
  });
});

describe("zonePillName", () => {
  const zoneOf = zoneFinder([{ id: "z", name: "Hill Country", cities: ["Kandy"], active: true }]);
  it.each<[string, Client, string]>([
    ["the stored zone name", { id: "x", zoneName: "Zone A", city: "Kandy" }, "Zone A"],
    ["the city's zone when none is stored", { id: "x", zoneName: "", city: "Kandy" }, "Hill Country"],
    ["nothing for a city outside every zone", { id: "x", city: "Jaffna" }, ""],
  ])("%s", (_name, client, name) => {
    expect(zonePillName(client, zoneOf)).toBe(name);
  });
});
