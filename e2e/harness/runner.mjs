// A small sequential test runner: each test gets the shared context, failures are
// reported with their message, and the summary line is "N passed, N failed".
// `only` (a part of a test's name) narrows a run while working on one test.

export function createRunner({ only = "" } = {}) {
  const tests = [];
  return {
    test(name, run) {
      if (name.includes(only)) tests.push({ name, run });
    },
    async run(context) {
      let passed = 0;
      let failed = 0;
      for (const { name, run } of tests) {
        const started = Date.now();
        try {
          await run(context);
          passed += 1;
          console.log(`ok   ${name} (${Date.now() - started} ms)`);
        } catch (error) {
          failed += 1;
          console.log(`FAIL ${name}`);
          console.log(`     ${String(error?.stack ?? error).split("\n").slice(0, 6).join("\n     ")}`);
        }
      }
      return { passed, failed };
    },
  };
}
