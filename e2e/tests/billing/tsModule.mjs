// Loads a TypeScript module of the repository into a node test: bundled with
// Vite into one ES module in a scratch folder and imported from there.
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { build } from "vite";

const repository = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");

export async function importTypeScript(path) {
  const output = await build({
    configFile: false,
    logLevel: "silent",
    resolve: { alias: { "@cities": resolve(repository, "../shared/data/sri-lanka-cities.json") } },
    build: { ssr: resolve(repository, path), write: false, minify: false, rollupOptions: { output: { format: "es" } } },
  });
  const [bundle] = Array.isArray(output) ? output : [output];
  const code = bundle.output.find((chunk) => chunk.type === "chunk" && chunk.isEntry).code;
  const folder = await mkdtemp(join(tmpdir(), "quorin-ts-module-"));
  try {
    const file = join(folder, "module.mjs");
    await writeFile(file, code);
    return await import(pathToFileURL(file).href);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}
