// Drives the browser for the web end-to-end test: a static server of its
// own for the page's folder on 127.0.0.1, the system's chromium headless
// through playwright-core, and a line of commands on standard input for
// each answer on standard output ("ok [value]" or "error message"):
//
//   open                  the page, from the start
//   reload                the page again (the browser's storage stays)
//   press KEY...          keys, in xdotool's names (Return, Escape, Down, e, 2)
//   shot FILE             the picture (the canvas, as shown) into a PNG file
//   add FILE              a file through the page's "Add a category" input
//   click SELECTOR        a click on an element of the page
//   text SELECTOR         the element's text, on one line
//   visible SELECTOR      "yes" or "no"
//   state                 the page's state: loading, running, ended, failed
//   saved                 waits until the page has saved the player's folder
//   drop FILE             a file dropped onto the page
//   fullscreen            "yes" while the page is in the browser's fullscreen;
//                         out of it, "leaving" until the game has followed
//                         (an F12 before then would reach a game that still
//                         counts itself in fullscreen), then "no"
//   leave-fullscreen      the browser leaves fullscreen, as its Esc does (with
//                         a second change event, as of a late enter)
//   page                  the page's language and title: "en|ZUB ..."
//   audio                 the state of the game's audio context: suspended, running, none
//   frames                the frames since the last call: count, mean and
//                         longest work in ms, frames a second
//   fetch FILE PATH       a file of the game's folders into FILE
//   start-time            milliseconds from opening the page to the game running
//   quit                  ends the browser and the server
//
// usage: node browser_driver.mjs PAGE_FOLDER NODE_FOLDER
// (NODE_FOLDER: where npm installed this folder's package.json)
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { readFile, writeFile, mkdtemp, rm } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join, extname, resolve, sep } from "node:path";
import { tmpdir } from "node:os";
import { createInterface } from "node:readline";

const pageFolder = resolve(process.argv[2] || ".");
const { chromium } = createRequire(resolve(process.argv[3] || ".") + sep)("playwright-core");

// --- the server ------------------------------------------------------------
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
};
const server = createServer(async (request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const file = resolve(pageFolder, "." + (path.endsWith("/") ? path + "index.html" : path));
  if (file !== pageFolder && !file.startsWith(pageFolder + sep)) {
    response.writeHead(403).end();
    return;
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise(done => server.listen(0, "127.0.0.1", done));
const address = `http://127.0.0.1:${server.address().port}/`;

// --- the browser -----------------------------------------------------------
function findChromium() {
  for (const folder of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(folder, name);
      if (folder && existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH");
}
const executablePath = findChromium();
const profile = await mkdtemp(join(tmpdir(), "zub-web-profile-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
// A browser that does not start leaves no profile behind.
const context = await chromium.launchPersistentContext(profile, {
  executablePath, headless: true, args,
  viewport: { width: 800, height: 720 },
}).catch(async error => {
  await rm(profile, { recursive: true, force: true });
  server.close();
  throw error;
});
const page = context.pages()[0] || await context.newPage();
const consoleLines = [];
page.on("console", message => consoleLines.push(message.text()));
let openedAt = 0;

const keyNames = { Return: "Enter", Escape: "Escape", BackSpace: "Backspace", space: "Space",
  Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight" };

async function open(reload) {
  openedAt = Date.now();
  if (reload) await page.reload({ waitUntil: "load" });
  else await page.goto(address, { waitUntil: "load" });
}

const commands = {
  open: () => open(false),
  reload: () => open(true),
  async press(...keys) {
    for (const key of keys) await page.keyboard.press(keyNames[key] || key, { delay: 20 });
  },
  async shot(file) {
    await page.locator("#canvas").screenshot({ path: file, animations: "allow", timeout: 10000 });
  },
  add: file => page.setInputFiles("#zub-add", file),
  click: selector => page.click(selector, { timeout: 10000 }),
  async text(selector) {
    return (await page.locator(selector).textContent({ timeout: 10000 }) || "").replace(/\s+/g, " ").trim();
  },
  async visible(selector) { return (await page.locator(selector).isVisible()) ? "yes" : "no"; },
  state: () => page.evaluate(() => document.body.dataset.state || "loading"),
  saved: () => page.evaluate(() => window.Module.zubPage.savesDone()),
  async drop(file) {
    const bytes = Array.from(await readFile(file));
    const name = file.split("/").pop();
    await page.evaluate(([bytes, name]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [bytes, name]);
  },
  fullscreen: () => page.evaluate(() => {
    if (document.fullscreenElement) return "yes";
    const zubPage = window.Module && window.Module.zubPage;
    return zubPage && zubPage.gameFullscreen() ? "leaving" : "no";
  }),
  // A late change event of the enter comes with the leave's, as browsers
  // may deliver them.
  "leave-fullscreen": () => page.evaluate(async () => {
    await document.exitFullscreen();
    document.dispatchEvent(new Event("fullscreenchange"));
  }),
  page: () => page.evaluate(() => document.documentElement.lang + "|" + document.title),
  audio: () => page.evaluate(() => {
    const sdl = window.Module && window.Module.SDL2;
    return (sdl && sdl.audioContext && sdl.audioContext.state) || "none";
  }),
  async fetch(file, path) {
    const bytes = await page.evaluate(p => Array.from(window.Module.FS.readFile(p)), path);
    await writeFile(file, Buffer.from(bytes));
  },
  async "start-time"() {
    const running = await page.evaluate(() => window.zubRunningAt || 0);
    return String(Math.round(running));
  },
  console: () => consoleLines.slice(-20).join(" | "),
  async frames() {
    const f = await page.evaluate(() => window.Module.zubPage.frameFigures());
    return [f.frames, f.meanMs.toFixed(3), f.maxMs.toFixed(3), f.perSecond.toFixed(1)].join(" ");
  },
  size: () => page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return [c.width, c.height, r.width, r.height, innerWidth, innerHeight, devicePixelRatio].join(" ");
  }),
};

async function end() {
  await context.close().catch(() => {});
  await rm(profile, { recursive: true, force: true });
  server.close();
}

process.stdout.write(`ready ${address}\n`);
const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const [name, ...words] = line.trim().split(/\s+/);
  if (name === "quit") break;
  try {
    if (!commands[name]) throw new Error(`no command ${name}`);
    const value = await commands[name](...words);
    process.stdout.write(`ok${value === undefined ? "" : " " + value}\n`);
  } catch (error) {
    process.stdout.write(`error ${String(error.message || error).split("\n")[0]}\n`);
  }
}
await end();
process.stdout.write("ok\n");
process.exit(0);
