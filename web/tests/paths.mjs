// Where the tests find the built page, the fixture levels and the level tool. The site folder
// comes from the command line (run.mjs) or CREASELY_WEB_SITE; the tool from CREASELY_LEVELS_TOOL
// or the debug build.
import { fileURLToPath } from "node:url";
import { resolve } from "node:path";

const ROOT = resolve(fileURLToPath(import.meta.url), "../../..");
export const SITE = resolve(process.env.CREASELY_WEB_SITE || `${ROOT}/build/web/site`);
export const FIXTURE_LEVELS = `${ROOT}/tests/fixtures/levels`;
export const FIXTURE_PICTURES = `${ROOT}/tests/fixtures/pictures`;
export const FIXTURE_LINKS = `${ROOT}/tests/fixtures/links`;
// The levels the page ships (the site serves content/ as it is).
export const SHIPPED_LEVELS = `${ROOT}/content/levels`;
export const LEVELS_TOOL = process.env.CREASELY_LEVELS_TOOL || `${ROOT}/build/debug/creasely-levels`;
