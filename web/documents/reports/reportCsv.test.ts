import { describe, expect, it } from "vitest";
import { reportFileName, toCsv, utf8Bytes } from "./reportCsv";
import type { ReportField, ReportRow } from "./reportRows";

const row = (...fields: ReportField[]): ReportRow => ({ id: "r", number: "n", name: "", fields });
const BOM = "\uFEFF";

describe("toCsv", () => {
  it.each<[string, ReportRow[], string]>([
    ["a single row is two lines without a final break", [row(["ID", "WO-1"], ["Client", "Nimal"])], `${BOM}"ID","Client"\r\n"WO-1","Nimal"`],
    ["minus five is defused", [row(["Profit", "-5"])], `${BOM}"Profit"\r\n"'-5"`],
    ["spaces before an equals sign keep their place after the apostrophe", [row(["Note", "  =SUM(A1)"])], `${BOM}"Note"\r\n"'  =SUM(A1)"`],
    ["plus and at signs are defused", [row(["A", "+1"], ["B", "@cmd"])], `${BOM}"A","B"\r\n"'+1","'@cmd"`],
    ["a leading tab or carriage return is defused", [row(["A", "\tx"], ["B", "\ry"])], `${BOM}"A","B"\r\n"'\tx","'\ry"`],
    ["a minus inside a value is left alone", [row(["Phone", "077-1234"])], `${BOM}"Phone"\r\n"077-1234"`],
    ["quotation marks are doubled", [row(["Work", 'the "indoor" unit'])], `${BOM}"Work"\r\n"the ""indoor"" unit"`],
    [
      "a label blank in every row has no column",
      [row(["ID", "1"], ["Equipment Charge", " "]), row(["ID", "2"], ["Equipment Charge", ""])],
      `${BOM}"ID"\r\n"1"\r\n"2"`,
    ],
    [
      "labels in the order they first carry a value; missing cells are empty",
      [row(["ID", "1"], ["Note", ""]), row(["ID", "2"], ["Extra", "x"], ["Note", "n"])],
      `${BOM}"ID","Extra","Note"\r\n"1","",""\r\n"2","x","n"`,
    ],
    ["the last of a repeated label wins", [row(["A", "first"], ["A", "second"])], `${BOM}"A"\r\n"second"`],
    ["no rows give the header line alone", [], `${BOM}`],
  ])("%s", (_name, rows, expected) => {
    expect(toCsv(rows)).toBe(expected);
  });
});

describe("reportFileName", () => {
  it("carries the UTC date, not the Colombo one", () => {
    // 23:30 UTC on 1 May is already 2 May in Colombo.
    expect(reportFileName("Invoiced Sales", new Date("2026-05-01T23:30:00Z"))).toBe("QUORIN-invoiced-sales-2026-05-01.csv");
  });
});

describe("utf8Bytes", () => {
  it("encodes the byte-order mark and other characters as UTF-8", () => {
    expect(utf8Bytes(`${BOM}é`)).toEqual([0xef, 0xbb, 0xbf, 0xc3, 0xa9]);
  });
});
