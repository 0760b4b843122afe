// Runs the browser tests: node tests/run.mjs [site folder] (default build/web/site).
if (process.argv[2]) process.env.CREASELY_WEB_SITE = process.argv[2];
await import("./page.test.mjs");
await import("./solver.test.mjs");
await import("./game.test.mjs");
await import("./offline.test.mjs");
await import("./start.test.mjs");
await import("./link.test.mjs");
await import("./accessibility.test.mjs");
await import("./credits.test.mjs");
await import("./edges.test.mjs");
