// Screens found by the tests' async queries may take long to draw on a busy
// machine: a query waits for its condition up to most of a test's own limit.
import { configure } from "@testing-library/dom";
import { beforeAll } from "vitest";

configure({ asyncUtilTimeout: 15_000 });

// The screens reach the native side through the application's road, as in the program. It is read once the test file
// is, so that the modules a test file mocks are the ones the road sends through.
beforeAll(async () => {
  const { installBackendRoad } = await import("./app/backendRoad");
  installBackendRoad();
});
