// Screens found by the tests' async queries may take long to draw on a busy
// machine: a query waits for its condition up to most of a test's own limit.
import { configure } from "@testing-library/dom";

configure({ asyncUtilTimeout: 15_000 });
