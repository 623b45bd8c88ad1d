// For component tests: a desktop bridge whose `api_call` paths answer from a table.

export type RouteAnswer = unknown | ((body: unknown) => unknown);

export interface FakeBridge {
  calls: { path: string; body: unknown }[];
  paths(): string[];
  remove(): void;
}

/** Installs a bridge; a route answers its value (or what its function gives), an Error rejects with its message. */
export function installFakeBridge(routes: Record<string, RouteAnswer>): FakeBridge {
  const calls: { path: string; body: unknown }[] = [];
  const target = window as { __QUORIN_IPC__?: unknown };
  target.__QUORIN_IPC__ = {
    async invoke(command: string, args: { path: string; body: unknown }) {
      if (command !== "api_call") return null;
      calls.push({ path: args.path, body: args.body });
      if (!(args.path in routes)) throw new Error(`Unknown endpoint: ${args.path}`);
      const route = routes[args.path];
      const answer = typeof route === "function" ? await route(args.body) : route;
      if (answer instanceof Error) throw answer;
      return answer;
    },
  };
  return {
    calls,
    paths: () => calls.map((call) => call.path),
    remove: () => {
      delete target.__QUORIN_IPC__;
    },
  };
}
