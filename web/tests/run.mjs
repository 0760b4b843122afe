// Runs the browser tests: node tests/run.mjs [site folder] (default build/web/site).
// Each file runs in a process of its own, with its own server and Chromium, a few side by side:
// most of a file's time is the game's own timing (end sequences, popups, a throttled network),
// which does not need a core. CREASELY_WEB_TEST_JOBS sets how many run at once.
import { spawn } from "node:child_process";
import { availableParallelism } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const FILES = ["page", "solver", "game", "offline", "start", "link", "accessibility", "credits", "edges", "shown"];

if (process.argv[2]) process.env.CREASELY_WEB_SITE = process.argv[2];
const jobs = Number(process.env.CREASELY_WEB_TEST_JOBS) || Math.min(3, Math.max(2, availableParallelism()));
const here = dirname(fileURLToPath(import.meta.url));
const files = FILES.map((name) => join(here, `${name}.test.mjs`));
const child = spawn(process.execPath, ["--test", `--test-concurrency=${jobs}`, ...files], { stdio: "inherit" });
child.on("exit", (code, signal) => process.exit(signal ? 1 : code ?? 1));
