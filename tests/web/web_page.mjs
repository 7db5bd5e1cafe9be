// The game's web page in headless Chromium, played as a player meets it: each key is
// pressed only once the canvas shows exactly the headless console's picture before that
// key (zaldor-replay --png-each), and the tones the page schedules are held against the
// replay's sound log.
//
// usage: node web_page.mjs   (settings in the environment, see web_page.sh)

import { spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const replayTool = env("ZALDOR_REPLAY");
const url = env("ZALDOR_URL");
const webDir = env("ZALDOR_WEB_DIR");
const walkthrough = env("ZALDOR_WALKTHROUGH");
const out = env("ZALDOR_OUT");
const docs = process.env.ZALDOR_SCREENSHOTS || "";
const puppeteer = createRequire(path.join(env("ZALDOR_NODE_DIR"), "x.js"))("puppeteer-core");

const tickSeconds = 2048 / 1193180;
// A plain interpreter for `shell` in the replays, the same on every machine.
const shellEnv = { ...process.env, SHELL: "/bin/sh", PS1: "$ " };
delete shellEnv.ENV;
let failures = 0;
const ok = (what) => console.log(`ok: ${what}`);
function check(condition, what) {
  if (condition) ok(what);
  else {
    console.log(`FAIL: ${what}`);
    failures += 1;
  }
}
class Failure extends Error {}
const fail = (what) => { throw new Failure(what); };

// --- The headless console's side --------------------------------------------------------

// The keys of a replay script, as the replay tool reads them: one a character of `type`
// and `line`, Enter after a `line`, one a `key`.
function scriptKeys(text) {
  const keys = [];
  for (const raw of text.split("\n")) {
    const line = raw.replace(/\r$/, "").replace(/^[ \t]+/, "");
    if (line === "" || line.startsWith("#")) continue;
    const blank = line.indexOf(" ");
    const directive = blank < 0 ? line : line.slice(0, blank);
    const argument = blank < 0 ? "" : line.slice(blank + 1);
    if (directive === "type" || directive === "line") {
      for (const ch of argument) keys.push({ text: ch });
      if (directive === "line") keys.push({ name: "Enter" });
    } else if (directive === "key") {
      keys.push({ name: argument.trim() });
    } else if (directive !== "wait") {
      fail(`the script has a directive this driver does not know: ${line}`);
    }
  }
  return keys;
}

// An 8-bit RGB PNG as written by the replay tool: its size and its RGB bytes.
function readPng(file) {
  const data = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const type = data.toString("latin1", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) fail(`${file}: not an 8-bit RGB PNG`);
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3, rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rgb[y * stride + x] = v & 255;
    }
  }
  return { width, height, rgb };
}
const digestOf = ({ width, height, rgb }) =>
  `${width}x${height}:` + crypto.createHash("sha256").update(rgb).digest("hex");

// Runs the replay tool on a script: the picture before each key and the last one, and
// the sound log.
function replay(name, text, options = []) {
  const dir = path.join(out, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, "each"), { recursive: true });
  fs.writeFileSync(path.join(dir, "keys"), text);
  const run = spawnSync(replayTool, [...options, "--png-each", path.join(dir, "each"), "--png",
    path.join(dir, "last.png"), "--sound", path.join(dir, "sound"), path.join(dir, "keys")],
    { encoding: "utf8", env: shellEnv });
  if (![0, 3, 130].includes(run.status)) fail(`zaldor-replay on ${name}: status ${run.status} ${run.stderr}`);
  const keys = scriptKeys(text);
  const pictures = keys.map((_, i) =>
    readPng(path.join(dir, "each", String(i + 1).padStart(4, "0") + ".png")));
  const sound = fs.readFileSync(path.join(dir, "sound"), "utf8").split("\n").filter(Boolean)
    .map((line) => {
      const [ms, kind, a, b] = line.split(" ");
      if (kind === "tone") return { ms: Number(ms), frequency: Number(a), ticks: Number(b) };
      if (kind === "silence") return { ms: Number(ms), frequency: 0, ticks: Number(a) };
      return { ms: Number(ms), beep: true };
    });
  return { keys, pictures, last: readPng(path.join(dir, "last.png")), sound, status: run.status };
}

// --- The browser's side -------------------------------------------------------------------

const names = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
  Space: " ", Shift: "Shift", Ctrl: "Control", Alt: "Alt" };

async function press(page, key) {
  if (key.text !== undefined) return page.keyboard.type(key.text);
  const ctrl = key.name.match(/^Ctrl\+(.+)$/);
  if (ctrl) {
    await page.keyboard.down("Control");
    await page.keyboard.press(ctrl[1] === "C" ? "c" : names[ctrl[1]] || ctrl[1]);
    return page.keyboard.up("Control");
  }
  return page.keyboard.press(names[key.name] || key.name);
}

// The canvas as the digest of its RGB bytes (and the picture itself when asked).
async function canvasDigest(page, withPixels = false) {
  return page.evaluate(async (withPixels) => {
    const c = Module.page.canvas;
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
      rgb[j] = data[i]; rgb[j + 1] = data[i + 1]; rgb[j + 2] = data[i + 2];
    }
    const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", rgb));
    const digest = `${c.width}x${c.height}:` + Array.from(hash, (b) => b.toString(16).padStart(2, "0")).join("");
    let pixels = null;
    if (withPixels) { let s = ""; for (const b of rgb) s += String.fromCharCode(b); pixels = btoa(s); }
    return { digest, width: c.width, height: c.height, pixels };
  }, withPixels);
}

function savePpm(file, width, height, rgb) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), rgb]));
}

// Waits until the canvas shows the picture exactly; on a timeout saves both and fails.
async function waitForPicture(page, expected, what, seconds = 30) {
  const want = digestOf(expected);
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const shown = await canvasDigest(page);
    if (shown.digest === want) return;
    if (Date.now() > until) {
      const got = await canvasDigest(page, true);
      const rgb = Buffer.from(got.pixels, "base64");
      const stem = path.join(out, what.replace(/[^a-z0-9]+/gi, "-"));
      savePpm(stem + ".page.ppm", got.width, got.height, rgb);
      savePpm(stem + ".expected.ppm", expected.width, expected.height, expected.rgb);
      let differ = 0;
      if (got.width === expected.width && got.height === expected.height)
        for (let i = 0; i < rgb.length; i += 3)
          if (rgb[i] !== expected.rgb[i] || rgb[i + 1] !== expected.rgb[i + 1] || rgb[i + 2] !== expected.rgb[i + 2]) differ++;
      fail(`${what}: the canvas (${got.width}x${got.height}, ${differ} pixels differ) is not the headless picture (${expected.width}x${expected.height}) after ${seconds} s; saved as ${stem}.*.ppm`);
    }
    await new Promise((r) => setTimeout(r, 40));
  }
}

const waits = (page) => page.evaluate(() => Module.page.waits);

// Plays keys[from..to) of a replay, each once its picture shows; then, unless the program
// ends there, waits until the program has taken the last key.
async function playKeys(page, run, label, from = 0, to = run.keys.length) {
  for (let i = from; i < to; i++) {
    await waitForPicture(page, run.pictures[i], `${label}: before key ${i + 1} (${JSON.stringify(run.keys[i])})`,
      i === 0 ? 60 : 30);
    const before = await waits(page);
    await press(page, run.keys[i]);
    await page.waitForFunction((n) => Module.page.waits > n || Module.page.status !== null,
      { timeout: 30000, polling: 20 }, before);
  }
}

// The renderer's CPU time over `seconds` while the program waits, in milliseconds.
async function idleCpu(browser, seconds) {
  const session = await browser.target().createCDPSession();
  const cpu = async () => {
    const { processInfo } = await session.send("SystemInfo.getProcessInfo");
    return processInfo.filter((p) => p.type === "renderer").reduce((sum, p) => sum + p.cpuTime, 0);
  };
  const before = await cpu();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const used = (await cpu()) - before;
  await session.detach();
  return used * 1000;
}

async function checkIdle(browser, page, what) {
  const sleeps = () => page.evaluate(() => Module.page.sleeps);
  const before = await sleeps();
  const ms = await idleCpu(browser, 5);
  const woken = (await sleeps()) - before;
  check(woken === 0, `the program sleeps through 5 s while ${what}, never woken (${woken} sleeps)`);
  console.log(`idle CPU of the page's renderer while ${what}: ${ms.toFixed(0)} ms in 5 s (${(ms / 50).toFixed(2)} %)`);
  // The program wakes for nothing (above); what is left is the browser's own (a blinking
  // cursor costs a few per cent in software rendering), so this bound only catches a
  // page that keeps a core busy.
  check(ms < 1250, `the page sleeps while ${what} (under 25 % of a core)`);
}

// --- The tones ----------------------------------------------------------------------------

// Runs of records: in the page each run has its number; in the headless log a record
// that starts where the one before it ends belongs to the same run.
function headlessRuns(sound) {
  const runs = [];
  let end = null;
  for (const r of sound) {
    if (r.beep) continue;
    if (end === null || Math.abs(r.ms - end) > 1) runs.push([]);
    runs[runs.length - 1].push(r);
    end = r.ms + r.ticks * tickSeconds * 1000;
  }
  return runs;
}

function checkTones(pageLog, sound, label) {
  const beeps = pageLog.filter((r) => r.beep);
  const expectedBeeps = sound.filter((r) => r.beep).length;
  check(beeps.length === expectedBeeps && beeps.every((b) => b.now !== null),
    `${label}: the page beeps as often as the replay (${beeps.length} and ${expectedBeeps}), each on the audio clock`);
  const records = pageLog.filter((r) => !r.beep);
  const expected = sound.filter((r) => !r.beep);
  const same = records.length === expected.length &&
    records.every((r, i) => r.frequency === expected[i].frequency && r.ticks === expected[i].ticks);
  check(same, `${label}: the page plays the replay's ${expected.length} records, frequencies and lengths alike (the page: ${records.length})`);
  const played = records.filter((r) => r.now !== null);
  check(played.length === records.length, `${label}: every run found the audio running (${played.length} of ${records.length} records)`);
  const late = played.filter((r) => r.start < r.now);
  check(late.length === 0, `${label}: every record reached the audio clock before its start (${late.length} late)`);

  // Within each run the start times follow the record lengths; the replay's log, read in
  // runs, gives the same times to the millisecond.
  const byRun = new Map();
  for (const r of records) byRun.set(r.run, [...(byRun.get(r.run) || []), r]);
  let worstSchedule = 0;
  for (const run of byRun.values()) {
    let ticks = 0;
    for (const r of run) {
      worstSchedule = Math.max(worstSchedule, Math.abs((r.start - run[0].start) - ticks * tickSeconds) * 1000);
      ticks += r.ticks;
    }
  }
  check(worstSchedule < 1, `${label}: each tone starts on its run's record schedule (worst ${worstSchedule.toFixed(4)} ms)`);
  // The page draws in real time and its keys come later than the replay's, so a tune may
  // find the one before it ended where the replay's did not: the page may split a run of
  // the replay, never join two. Where both play records in one run, their start times
  // agree to the millisecond (the log counts whole milliseconds).
  if (!same) return;
  const runs = headlessRuns(sound);
  const replayRun = [], pageRun = records.map((r) => r.run);
  runs.forEach((run, k) => run.forEach(() => replayRun.push(k)));
  const joined = records.some((r, i) => i > 0 && pageRun[i] === pageRun[i - 1] && replayRun[i] !== replayRun[i - 1]);
  check(!joined, `${label}: the page's ${byRun.size} runs of records split the replay's ${runs.length} runs, never join them`);
  let worst = 0, compared = 0;
  for (let i = 1; i < records.length; i++) {
    let j = i - 1;
    if (pageRun[j] !== pageRun[i] || replayRun[j] !== replayRun[i]) continue;
    while (j > 0 && pageRun[j - 1] === pageRun[i] && replayRun[j - 1] === replayRun[i]) j--;
    worst = Math.max(worst, Math.abs((expected[i].ms - expected[j].ms) - (records[i].start - records[j].start) * 1000));
    compared++;
  }
  check(worst <= 1.0 + 1e-6, `${label}: ${compared} start times agree with the replay's log within 1 ms (worst ${worst.toFixed(3)} ms)`);
}

// The title's opening tune plays twice, its second copy queued while the first still
// sounds: on the page the two are one run of records, back to back, as in the replay.
function checkOpeningTwice(pageLog, label) {
  const records = pageLog.filter((r) => !r.beep);
  const same = (a, b) => a.frequency === b.frequency && a.ticks === b.ticks;
  let n = 1;
  while (2 * n <= records.length && !records.slice(0, n).every((r, i) => same(r, records[n + i]))) n++;
  if (2 * n > records.length) return check(false, `${label}: the page's tones begin with no tune played twice`);
  const gap = (records[n].at - records[n - 1].at - records[n - 1].seconds) * 1000;
  check(records[n].run === records[n - 1].run && Math.abs(gap) < 1,
    `${label}: the opening tune's second copy follows the first back to back ` +
    `(${gap.toFixed(1)} ms after its end, runs ${records[n - 1].run} and ${records[n].run})`);
}

// --- The page -------------------------------------------------------------------------------

async function open(browser, width = 1024, height = 768, clock = null, address = url) {
  const page = await browser.newPage();
  // A browser whose local time stands still at `clock` (hours, minutes, seconds).
  if (clock) await page.evaluateOnNewDocument((h, m, s) => {
    const Real = Date, fixed = new Real(2026, 11, 24, h, m, s, 0).getTime();
    window.Date = class extends Real {
      constructor(...a) { if (a.length) super(...a); else super(fixed); }
      static now() { return fixed; }
    };
  }, ...clock);
  // When the page makes its audio context (which takes the browser tens of milliseconds).
  await page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    if (Real) window.AudioContext = class extends Real {
      constructor(...a) { if (window.audioContextMadeAt === undefined) window.audioContextMadeAt = performance.now(); super(...a); }
    };
  });
  page.on("pageerror", (e) => { console.log(`page error: ${e.message}`); failures += 1; });
  page.on("console", (m) => { if (m.type() === "error") console.log(`page console: ${m.text()}`); });
  await page.setViewport({ width, height });
  await page.goto(`${address}?soundlog`, { waitUntil: "load" });
  return page;
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-dev-shm-usage"];  // a container's small /dev/shm
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zaldor-chromium-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
    args, userDataDir: profile, ignoreDefaultArgs: ["--headless=new"] });
  try {
    await loadFailures(browser);
    await wholeGame(browser);
    await deathAndShell(browser);
    await english(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A page whose program cannot be had says so in its picture area, and why. Its own server
// on a free port gives the page and zaldor.js of the build, and zaldor.wasm as each case
// has it: not in the folder served, refused, an error of the server, or bytes that are no
// program.
async function loadFailures(browser) {
  const missing = fs.mkdtempSync(path.join(os.tmpdir(), "zaldor-missing-"));
  for (const f of ["index.html", "zaldor.js"]) fs.copyFileSync(path.join(webDir, f), path.join(missing, f));
  const cases = [
    { name: "missing", folder: missing,
      text: "Hru se nepodarilo nacist: soubor zaldor.wasm na serveru chybi (HTTP 404)." },
    { name: "refused", folder: webDir, status: 403,
      text: "Hru se nepodarilo nacist: server odmitl vydat soubor zaldor.wasm (HTTP 403)." },
    { name: "server-error", folder: webDir, status: 500,
      text: "Hru se nepodarilo nacist: server vratil misto souboru zaldor.wasm chybu (HTTP 500)." },
    { name: "damaged", folder: webDir, body: "<html>no program</html>",
      text: "Hru se nepodarilo nacist: soubor zaldor.wasm je poskozeny nebo nepatri k zaldor.js." },
  ];
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((request, response) => {
    const [, name, file = ""] = new URL(request.url, "http://127.0.0.1").pathname.split("/");
    const c = cases.find((k) => k.name === name);
    if (c && file === "zaldor.wasm" && c.status) return response.writeHead(c.status).end();
    if (c && file === "zaldor.wasm" && c.body) return response.writeHead(200, { "Content-Type": types[".wasm"] }).end(c.body);
    const served = c && path.join(c.folder, path.basename(file));
    if (!served || !fs.existsSync(served)) return response.writeHead(404).end("not found");
    response.writeHead(200, { "Content-Type": types[path.extname(served)] || "application/octet-stream" });
    fs.createReadStream(served).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    for (const c of cases) {
      const page = await open(browser, 1024, 768, null, `http://127.0.0.1:${server.address().port}/${c.name}/index.html`);
      const shown = await page.waitForFunction(() => {
        const box = document.getElementById("failed");
        return box && getComputedStyle(box).display !== "none" && box.textContent;
      }, { timeout: 15000, polling: 50 }).then(() => true, () => false);
      const seen = await page.evaluate(() => {
        const element = document.getElementById("failed");
        if (!element) return { text: null, pictures: Module.page.pictures };
        const box = element.getBoundingClientRect(), picture = Module.page.canvas.getBoundingClientRect();
        return { text: element.textContent, pictures: Module.page.pictures,
          inside: box.width > 0 && box.left >= picture.left && box.right <= picture.right &&
            box.top >= picture.top && box.bottom <= picture.bottom };
      });
      check(shown && seen.text === c.text && seen.inside && seen.pictures === 0,
        `zaldor.wasm ${c.name}: the picture area says "${c.text}" (${JSON.stringify(seen)})`);
      await page.close();
    }
  } finally {
    server.close();
    fs.rmSync(missing, { recursive: true, force: true });
  }
}

// The title ends its pauses at any key and keeps the key for the next screen; a player
// presses Enter once the castle stands, and so does the headless console with this wait
// before the script's first key.
const atTheCastle = "wait 60\n";

// The walkthrough from the title to the victory and the farewell, every picture checked.
async function wholeGame(browser) {
  const run = replay("whole-game", atTheCastle + fs.readFileSync(walkthrough, "utf8"));
  const page = await open(browser);
  const first = await page.waitForFunction(() => Module.page.firstPicture, { timeout: 10000 });
  const firstMs = await first.jsonValue();
  console.log(`load to first picture: ${firstMs.toFixed(0)} ms`);
  check(firstMs < 2000, "the first picture comes within 2 s of the load (1 s wanted)");
  const madeAt = await (await page.waitForFunction(() => window.audioContextMadeAt, { timeout: 10000 })).jsonValue();
  check(madeAt > firstMs, `the audio context is made after the first picture, for the first tune ` +
    `(at ${madeAt.toFixed(0)} ms, the picture at ${firstMs.toFixed(0)} ms)`);

  // The picture fills the largest 4:3 rectangle of the page, crisply.
  const frame = await page.evaluate(() => {
    const r = Module.page.canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height,
      rendering: getComputedStyle(Module.page.canvas).imageRendering };
  });
  check(frame.w === 1024 && frame.h === 768 && frame.x === 0 && frame.y === 0,
    `the canvas fills a 4:3 page (${JSON.stringify(frame)})`);
  check(frame.rendering === "pixelated", "the canvas is scaled without smoothing");

  await waitForPicture(page, run.pictures[0], "the castle front at the end of the title", 90);
  if (docs) await page.screenshot({ path: path.join(docs, "web-castle.png") });
  // The castle's tune plays on for a while; then the player is idle and the audio asleep.
  await page.waitForFunction(() => !Module.page.tones.active && Module.page.tones.context.state === "suspended",
    { timeout: 60000, polling: 100 });
  await checkIdle(browser, page, "the title waits for a key");
  await playKeys(page, run, "whole game", 0, 2);  // the title's Enter, the menu's S
  await waitForPicture(page, run.pictures[2], "the play screen");
  if (docs) await page.screenshot({ path: path.join(docs, "web-play.png") });
  await checkIdle(browser, page, "the line editor waits");

  // A page that is not 4:3: black bars left and right.
  await page.setViewport({ width: 1000, height: 500 });
  await page.waitForFunction(() => Module.page.canvas.getBoundingClientRect().height === 500,
    { timeout: 5000 }).catch(() => {});
  const wide = await page.evaluate(() => {
    const r = Module.page.canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  check(wide.w === 666 && wide.h === 500 && wide.x === 167 && wide.y === 0,
    `in a page of 1000 x 500 the picture is 666 x 500 in the middle (${JSON.stringify(wide)})`);
  await page.setViewport({ width: 1024, height: 768 });
  // The cursor stands in the line editor's cell, under the canvas's picture.
  const cursor = await page.evaluate(() => {
    const s = Module.page.cursor.style;
    return { display: s.display, left: s.left, top: s.top };
  });
  check(cursor.display === "block", `the line editor's cursor shows (${JSON.stringify(cursor)})`);
  // It blinks by changes of its visibility, with no animation that would keep the browser
  // drawing at the display's rate.
  const blink = await page.evaluate(async () => {
    const seen = new Set();
    for (let i = 0; i < 12; i++) {
      seen.add(getComputedStyle(Module.page.cursor).visibility);
      await new Promise((r) => setTimeout(r, 100));
    }
    return { seen: [...seen].sort(), animation: getComputedStyle(Module.page.cursor).animationName };
  });
  check(blink.seen.join() === "hidden,visible" && blink.animation === "none",
    `the cursor blinks without an animation (${JSON.stringify(blink)})`);

  const started = Date.now();
  await playKeys(page, run, "whole game", 2);
  await waitForPicture(page, run.last, "the farewell");
  await page.waitForFunction(() => Module.page.status !== null, { timeout: 15000 });
  console.log(`the walkthrough's ${run.keys.length - 2} keys after the menu: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const end = await page.evaluate(() => ({ status: Module.page.status,
    shown: document.getElementById("ended").classList.contains("shown"),
    text: document.getElementById("ended-text").textContent }));
  check(end.status === 0 && end.shown && end.text === "Hra skoncila.",
    `after the farewell the page says the game has ended (${JSON.stringify(end)})`);
  const tones = await page.evaluate(() => Module.page.tones.log);
  checkTones(tones, run.sound, "whole game");
  checkOpeningTwice(tones, "whole game");

  // Play again: the page starts the game anew.
  const again = await page.$("#again");
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), again.click()]);
  await page.waitForFunction(() => Module.page.pictures > 0, { timeout: 10000 });
  await waitForPicture(page, run.pictures[0], "the castle front after playing again", 90);
  ok("the button plays the game again from its title");
  await page.close();
}

// The clock, a death, the command list, the shell's notice, the page's own keys and the
// break.
async function deathAndShell(browser) {
  const toClock = `key Enter
type s
line tumpa
line pro hodiny
`;
  const before = toClock + `key Enter
line help
key Enter
line shell
`;
  const after = `line ote okno
key Enter
key Enter
type s
type vez
key Ctrl+C
key Enter
`;
  // The headless console runs the real command interpreter, which `exit` leaves; the page
  // shows its notice instead, which a key takes away.
  const shellExit = "line exit\n";
  const run = replay("death", atTheCastle + before + shellExit + after);
  const split = scriptKeys(before).length;
  const resume = split + scriptKeys(shellExit).length;
  // The hourglass tells the time of day: the page's local time, held where the headless
  // console's clock stands at that moment, so that the pictures are the same.
  const shown = spawnSync(replayTool, ["--text", "-"], { input: atTheCastle + toClock, encoding: "utf8", env: shellEnv });
  const time = shown.stdout.match(/presne (\d\d):(\d\d):(\d\d) hodin/);
  if (!time) fail(`the replay shows no time of day after "pro hodiny": ${shown.stdout}`);
  const page = await open(browser, 1024, 768, time.slice(1).map(Number));
  await playKeys(page, run, "death", 0, split);

  // The shell: the page's notice on the white page, then a key returns to the game.
  await page.waitForFunction(() => Module.page.waitKind === "key", { timeout: 10000, polling: 20 });
  const notice = await canvasDigest(page, true);
  const rgb = Buffer.from(notice.pixels, "base64");
  let white = 0;
  for (let i = 0; i < rgb.length; i += 3) if (rgb[i] === 255 && rgb[i + 1] === 255 && rgb[i + 2] === 255) white++;
  check(white > rgb.length / 3 / 2 && notice.digest !== digestOf(run.pictures[resume]),
    "shell shows the page's notice on the white page and waits for a key");
  if (docs) await page.screenshot({ path: path.join(out, "web-shell.png") });
  const waited = await waits(page);
  await page.keyboard.press("x");
  await page.waitForFunction((n) => Module.page.waits > n, { timeout: 10000 }, waited);

  // Alt+Enter and F11 belong to the page: full screen and back, and the x typed before
  // them is still on the line, not taken as a command.
  await waitForPicture(page, run.pictures[resume], "the play screen after the shell's notice");
  await page.keyboard.type("x");
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
  const full = await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 })
    .then(() => true, () => false);
  check(full, "Alt+Enter shows the page in full screen");
  await page.keyboard.press("F11");
  const back = await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 })
    .then(() => true, () => false);
  check(back, "F11 leaves full screen");
  // The button does the same, and leaves the keys to the game.
  await page.click("#fullscreen");
  check(await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 })
    .then(() => true, () => false), "the full-screen button shows the page in full screen");
  await page.click("#fullscreen");
  check(await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 })
    .then(() => true, () => false), "the full-screen button leaves full screen");
  const typed = await waits(page);
  await page.keyboard.press("Backspace");
  await page.waitForFunction((n) => Module.page.waits > n, { timeout: 10000 }, typed);
  await page.click("#mute");
  const muted = await page.evaluate(() => ({ muted: Module.page.tones.muted,
    label: document.getElementById("mute").textContent, focus: document.activeElement.tagName }));
  check(muted.muted && muted.label === "Zvuk: vypnuto" && muted.focus === "BODY",
    `the mute button silences the page and leaves the keys to the game (${JSON.stringify(muted)})`);
  await page.click("#mute");
  await playKeys(page, run, "death", resume, run.keys.length);
  await page.waitForFunction(() => Module.page.status !== null, { timeout: 15000 });
  const end = await page.evaluate(() => ({ status: Module.page.status,
    text: document.getElementById("ended-text").textContent }));
  check(end.status === 130 && end.text === "Hra byla prerusena.",
    `Ctrl+C in the line editor and a key end the game, the page says so (${JSON.stringify(end)})`);
  checkTones(await page.evaluate(() => Module.page.tones.log), run.sound, "death");
  await page.close();
}

try {
  await main();
} catch (error) {
  console.log(`FAIL: ${error instanceof Failure ? error.message : error.stack}`);
  failures += 1;
}
console.log(failures === 0 ? "web page: all checks passed" : `web page: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);

// The page in English (?lang=en): the game's pictures as the replay tool's with --language
// en from the title into the first room, the page's own words in English, its language
// button that leads to Czech and back; a language there is none of is said on the page.
async function english(browser) {
  const script = fs.readFileSync(path.join(path.dirname(walkthrough), "walkthrough-en.keys"), "utf8");
  const run = replay("english", atTheCastle + script.slice(0, script.indexOf("# step: to the smoker")),
    ["--language", "en"]);
  const visit = async (search) => {
    const page = await browser.newPage();
    page.on("pageerror", (e) => { console.log(`page error: ${e.message}`); failures += 1; });
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(`${url}${search}`, { waitUntil: "load" });
    return page;
  };
  const page = await visit("?lang=en");
  await playKeys(page, run, "english");
  await waitForPicture(page, run.last, "english: the play screen after the matches");
  const words = () => page.evaluate(() => ({
    lang: document.documentElement.lang,
    buttons: ["fullscreen", "mute", "language"].map((id) => document.getElementById(id).textContent),
  }));
  const seen = await words();
  check(JSON.stringify(seen) === JSON.stringify({ lang: "en", buttons: ["Full screen", "Sound: on", "cestina"] }),
    `?lang=en: the game's pictures are the English edition's, the page's words English (${JSON.stringify(seen)})`);
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#language")]);
  await page.waitForFunction(() => !document.getElementById("language").hidden, { timeout: 30000 });
  const back = await words();
  check(new URL(page.url()).search === "" && JSON.stringify(back) ===
      JSON.stringify({ lang: "cs", buttons: ["Cela obrazovka", "Zvuk: zapnuto", "English"] }),
    `the language button leads to the Czech page, which offers English (${page.url()} ${JSON.stringify(back)})`);
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#language")]);
  await page.waitForFunction(() => document.documentElement.lang === "en", { timeout: 30000 });
  check(new URL(page.url()).search === "?lang=en", `the Czech page's language button leads to ?lang=en (${page.url()})`);
  await page.close();

  const unknown = await visit("?lang=xx");
  await unknown.waitForFunction(() => Module.page.status !== null, { timeout: 30000 });
  const said = await unknown.evaluate(() => [Module.page.status, document.getElementById("ended-text").textContent]);
  check(said[0] === 2 && said[1].includes("no language 'xx'") && said[1].includes("en (English)"),
    `?lang=xx ends with status 2 and names the languages (${JSON.stringify(said)})`);
  await unknown.close();
}
