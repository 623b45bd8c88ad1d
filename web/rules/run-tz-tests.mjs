// Reruns the rules' and the calendar's tests under several time zones: business
// dates follow Asia/Colombo and visit slots the local clock, whatever the
// computer's zone.
import { spawnSync } from "node:child_process";

const zones = ["UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Asia/Colombo"];

for (const zone of zones) {
  console.log(`Rules tests with TZ=${zone}`);
  const run = spawnSync("npx", ["vitest", "run", "web/rules", "web/schedule"], {
    stdio: "inherit",
    env: { ...process.env, TZ: zone },
  });
  if (run.status !== 0) {
    console.error(`Rules tests failed with TZ=${zone}`);
    process.exit(run.status ?? 1);
  }
}
