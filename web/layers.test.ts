// The interface's folders are layers: a file may import from its own folder or
// from a folder below it, never from one above nor from another folder of its
// own layer (one screen folder never reaches into another's files), and no files
// import each other round in a circle. The rules' folders are layers of their
// own, one under another. Tests are held to the same order as the code they test.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const WEB = dirname(fileURLToPath(import.meta.url));

/**
 * The rules' folders from the top down: the transport and the editing road over the workspace's reducer and checks,
 * those over the record families, the families over the workspace state's shapes, and the values at the bottom.
 */
const RULES_LAYERS = ["transport", "editing", "workspace", "schedule", "orders", "requests", "people", "catalogs", "state", "values"];

/** The folder whose sub-folders are the layers above. */
const RULES = "rules";

/** Folders from the top down; folders on one line sit side by side and never import each other. */
const LAYERS: readonly (readonly string[])[] = [
  ["."],
  ["app"],
  ["access", "overview", "requests", "documents", "schedule", "people", "catalogs", "settings"],
  ["screenContract"],
  ["widgets"],
  ...RULES_LAYERS.map((name) => [`${RULES}/${name}`]),
  ["platform"],
  ["styles", "splash", "branding"],
];

/**
 * The transport to the native side, and the application's road to it: the one file outside the transport that imports
 * it. Every screen and widget reaches the native side through that road (`widgets/backend.ts`), never the transport.
 */
const TRANSPORT = "rules/transport/";
const BACKEND_ROAD = "app/backendRoad.ts";
/** Tests and their fixtures drive the transport's doubles of the native side. */
const TEST_FILE = /\.(test|fixture)\.tsx?$/;

const SOURCE = /\.(ts|tsx|css)$/;
const IMPORT =
  /\b(?:import|export)\s+(?:type\s+)?(?:[\w*{}\s,$]+?\s+from\s+)?["']([^"']+)["']|\bimport\(\s*["']([^"']+)["']\s*\)|\bvi\.mock\(\s*["']([^"']+)["']|@import\s+(?:url\()?["']([^"']+)["']/g;

interface ImportArrow {
  from: string;
  to: string;
}

function sourceFiles(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return SOURCE.test(name) ? [path] : [];
  });
}

function resolvedFile(from: string, specifier: string, known: ReadonlySet<string>): string {
  const base = resolve(dirname(from), specifier);
  return [base, `${base}.ts`, `${base}.tsx`].find((candidate) => known.has(candidate)) ?? base;
}

/** Every relative import in the interface's sources, as paths under `web/`. */
function importArrows(): ImportArrow[] {
  const files = sourceFiles(WEB);
  const known = new Set(files);
  return files.flatMap((file) =>
    [...readFileSync(file, "utf8").matchAll(IMPORT)]
      .map((match) => match.slice(1).find((specifier) => specifier !== undefined) as string)
      .filter((specifier) => specifier.startsWith("."))
      .map((specifier) => ({ from: relative(WEB, file), to: relative(WEB, resolvedFile(file, specifier, known)) })),
  );
}

/** The folder a file sits in: its top-level folder, or its rules' folder; "." for the files beside the folders. */
function folderOf(path: string): string {
  const names = path.split("/");
  if (names.length === 1) return ".";
  return names[0] === RULES && names.length > 2 ? `${RULES}/${names[1]}` : names[0];
}

/** The layer a file sits in: its folder's row, 0 at the top; -1 for a folder with no place. */
function layerOf(path: string, layers: readonly (readonly string[])[] = LAYERS): number {
  return layers.findIndex((row) => row.includes(folderOf(path)));
}

/**
 * The arrows that point to a layer above their own or to another folder of their own layer, or leave or enter a
 * folder with no place.
 */
function misplacedArrows(arrows: readonly ImportArrow[], layers: readonly (readonly string[])[] = LAYERS): ImportArrow[] {
  return arrows.filter(({ from, to }) => {
    const own = layerOf(from, layers);
    const target = layerOf(to, layers);
    const sideways = target === own && folderOf(from) !== folderOf(to);
    return own < 0 || target < 0 || target < own || sideways;
  });
}

/** The arrows into the transport from a file that is neither the transport, the application's road, nor a test. */
function transportArrows(arrows: readonly ImportArrow[]): ImportArrow[] {
  return arrows.filter(
    ({ from, to }) => to.startsWith(TRANSPORT) && !from.startsWith(TRANSPORT) && from !== BACKEND_ROAD && !TEST_FILE.test(from),
  );
}

/** One circle of files that import each other, as the path round it, or none. */
function importCircle(arrows: readonly ImportArrow[]): string[] | undefined {
  const next = new Map<string, string[]>();
  for (const { from, to } of arrows) next.set(from, [...(next.get(from) ?? []), to]);
  const done = new Set<string>();
  const path: string[] = [];
  const onPath = new Set<string>();
  const visit = (file: string): string[] | undefined => {
    if (onPath.has(file)) return [...path.slice(path.indexOf(file)), file];
    if (done.has(file)) return undefined;
    path.push(file);
    onPath.add(file);
    for (const target of next.get(file) ?? []) {
      const circle = visit(target);
      if (circle) return circle;
    }
    path.pop();
    onPath.delete(file);
    done.add(file);
    return undefined;
  };
  for (const file of next.keys()) {
    const circle = visit(file);
    if (circle) return circle;
  }
  return undefined;
}

describe("the check itself", () => {
  const layers = [["app"], ["people", "requests"], ["widgets"], ["rules/editing"], ["rules/values"]];

  it.each<[string, ImportArrow, boolean]>([
    ["a screen importing a widget", { from: "people/A.tsx", to: "widgets/B.tsx" }, false],
    ["a screen importing another part of its own folder", { from: "requests/a/A.tsx", to: "requests/b/B.tsx" }, false],
    ["a file importing its own folder", { from: "rules/values/a.ts", to: "rules/values/b.ts" }, false],
    ["the application importing a screen", { from: "app/App.tsx", to: "people/B.tsx" }, false],
    ["a widget importing a rules' folder", { from: "widgets/A.tsx", to: "rules/values/b.ts" }, false],
    ["a rules' folder importing a lower one", { from: "rules/editing/a.ts", to: "rules/values/b.ts" }, false],
    ["a screen importing a sibling screen folder", { from: "requests/a/A.tsx", to: "people/B.tsx" }, true],
    ["a screen's stylesheet importing a sibling's", { from: "people/a.css", to: "requests/b.css" }, true],
    ["a widget importing the application", { from: "widgets/A.tsx", to: "app/App.tsx" }, true],
    ["rules importing a screen", { from: "rules/values/a.ts", to: "people/B.tsx" }, true],
    ["a rules' folder importing a higher one", { from: "rules/values/a.ts", to: "rules/editing/b.ts" }, true],
    ["a file loose in the rules' folder", { from: "rules/a.ts", to: "rules/values/b.ts" }, true],
    ["a rules' folder with no place", { from: "rules/editing/a.ts", to: "rules/extras/x.ts" }, true],
    ["a folder with no place", { from: "app/App.tsx", to: "extras/x.ts" }, true],
  ])("%s", (_name, arrow, misplaced) => {
    expect(misplacedArrows([arrow], layers)).toEqual(misplaced ? [arrow] : []);
  });

  it.each<[string, ImportArrow, boolean]>([
    ["a screen importing the transport", { from: "people/A.tsx", to: "rules/transport/a.ts" }, true],
    ["a widget importing the transport", { from: "widgets/backups/A.tsx", to: "rules/transport/a.ts" }, true],
    ["an application file beside the road importing the transport", { from: "app/App.tsx", to: "rules/transport/a.ts" }, true],
    ["a family's rules importing the transport", { from: "rules/people/a.ts", to: "rules/transport/a.ts" }, true],
    ["the application's road importing the transport", { from: BACKEND_ROAD, to: "rules/transport/a.ts" }, false],
    ["the transport importing its own files", { from: "rules/transport/a.ts", to: "rules/transport/b.ts" }, false],
    ["a screen's test installing the transport's double", { from: "people/A.test.tsx", to: "rules/transport/bridge.fixture.ts" }, false],
    ["a screen importing the road's face", { from: "people/A.tsx", to: "widgets/backend.ts" }, false],
  ])("%s: reaches past the road %s", (_name, arrow, past) => {
    expect(transportArrows([arrow])).toEqual(past ? [arrow] : []);
  });

  it("finds a circle of three and none in a chain", () => {
    const chain = [
      { from: "a", to: "b" },
      { from: "b", to: "c" },
      { from: "a", to: "c" },
    ];
    expect(importCircle(chain)).toBeUndefined();
    expect(importCircle([...chain, { from: "c", to: "a" }])).toEqual(["a", "b", "c", "a"]);
  });
});

describe("the rules' folders", () => {
  it("each have a layer", () => {
    const folders = readdirSync(join(WEB, RULES), { withFileTypes: true })
      .filter((entry) => entry.isDirectory())
      .map((entry) => `${RULES}/${entry.name}/`);
    expect(folders.filter((folder) => layerOf(folder) < 0)).toEqual([]);
  });
});

describe("the interface's imports", () => {
  const arrows = importArrows();

  it("are read, whether of code, of types only, over several lines or of a stylesheet", () => {
    expect(arrows).toEqual(
      expect.arrayContaining([
        { from: "main.tsx", to: "app/App.tsx" },
        { from: "main.tsx", to: "styles/app.css" },
        { from: "app/WorkspaceFrame.tsx", to: "app/frame.css" },
        { from: "screenContract/screenProps.ts", to: "rules/state/workspace.ts" },
      ]),
    );
  });

  it("never point up, nor from one folder into another of its layer", () => {
    expect(misplacedArrows(arrows)).toEqual([]);
  });

  it("reach the transport only from the application's road", () => {
    expect(transportArrows(arrows)).toEqual([]);
    expect(arrows.filter(({ to }) => to.startsWith(TRANSPORT)).map(({ from }) => from)).toContain(BACKEND_ROAD);
  });

  it("never go round in a circle", () => {
    expect(importCircle(arrows)).toBeUndefined();
  });
});
