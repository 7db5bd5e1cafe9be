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
const readEach = env("ZALDOR_READ_EACH");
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
const readPng = (file) => decodePng(fs.readFileSync(file), file);

// An 8-bit RGB or RGBA PNG (the browser's screenshots have an alpha channel): its size and
// its RGB bytes.
function decodePng(data, what) {
  let pos = 8, width = 0, height = 0, channels = 3;
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const type = data.toString("latin1", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) fail(`${what}: not an 8-bit RGB PNG`);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  if (channels === 3) return { width, height, rgb: pixels };
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) pixels.copy(rgb, j, i, i + 3);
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
  return { keys, pictures, last: readPng(path.join(dir, "last.png")), sound, status: run.status,
    dir, texts: null };
}

// The screen's text before each key of a replay, as the shared reader reads it.
function readTexts(run) {
  const read = spawnSync(readEach, [path.join(run.dir, "keys")], { encoding: "utf8", env: shellEnv,
    maxBuffer: 64 << 20 });
  if (![0, 3, 130].includes(read.status)) fail(`zaldor-read-each: status ${read.status} ${read.stderr}`);
  const texts = read.stdout.split(/^--- key \d+\n/m).slice(1);
  texts[texts.length - 1] = texts[texts.length - 1].replace(/^--- end\n/m, "");
  if (texts.length !== run.keys.length) fail(`zaldor-read-each read ${texts.length} screens for ${run.keys.length} keys`);
  run.texts = texts;
  return run;
}

// The page's live region as text, a line each.
const spokenText = (page) => page.evaluate(() =>
  [...document.getElementById("spoken").children].map((e) => e.textContent + "\n").join(""));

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

// The line editor's cursor blinks on the screen, lit in its colour and dark by turns, with
// no animation that would keep the browser drawing at the display's rate.
async function checkBlink(page, what) {
  const cursor = await page.evaluate(() => {
    const r = Module.page.cursor.element.getBoundingClientRect();
    return { colour: Module.page.cursor.colour, box: { x: r.x, y: r.y, width: r.width, height: r.height } };
  });
  const colour = (cursor.colour || "0 0 0").match(/\d+/g).map(Number);
  const looks = new Set();
  for (let i = 0; i < 12; i++) {
    const shot = decodePng(Buffer.from(await page.screenshot({ clip: cursor.box, captureBeyondViewport: false })),
      "the cursor's screenshot");
    const middle = (Math.floor(shot.height / 2) * shot.width + Math.floor(shot.width / 2)) * 3;
    looks.add([0, 1, 2].every((k) => Math.abs(shot.rgb[middle + k] - colour[k]) <= 2) ? "lit" : "dark");
    await new Promise((r) => setTimeout(r, 100));
  }
  const animation = await page.evaluate(() => getComputedStyle(Module.page.cursor.element).animationName);
  check(cursor.colour !== null && looks.size === 2 && animation === "none",
    `${what} blinks without an animation (${JSON.stringify({ ...cursor, looks: [...looks], animation })})`);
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
  // ZALDOR_WEB_PARTS names the parts to run (all when unset), for running one part alone.
  const parts = { "load-failures": loadFailures, "whole-game": wholeGame, "death": deathAndShell,
    "phone": phoneGame, "phone-keys": phoneKeys, "layouts": layouts, "address": addressOptions,
    "install": installAndOffline, "disk": fromDisk, "phone-start": phoneStart, "english": english,
    "keeping": keeping };
  const chosen = (process.env.ZALDOR_WEB_PARTS || Object.keys(parts).join(" ")).split(/\s+/).filter(Boolean);
  try {
    for (const name of chosen) {
      if (!parts[name]) fail(`no part named ${name} (${Object.keys(parts).join(", ")})`);
      await parts[name](browser);
    }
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
            box.top >= picture.top && box.bottom <= picture.bottom,
          buttons: getComputedStyle(document.getElementById("panel")).display !== "none" };
      });
      check(shown && seen.text === c.text && seen.inside && seen.pictures === 0 && seen.buttons,
        `zaldor.wasm ${c.name}: the picture area says "${c.text}", the page's buttons beside it (${JSON.stringify(seen)})`);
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
  // The program's fetch starts with the page, beside zaldor.js's, not once zaldor.js has run;
  // the page's buttons are there once the picture is.
  const start = await page.evaluate(() => {
    const fetched = {};
    for (const e of performance.getEntriesByType("resource")) fetched[e.name.replace(/^.*\//, "").replace(/\?.*$/, "")] = e.fetchStart;
    return { wasm: fetched["zaldor.wasm"], js: fetched["zaldor.js"],
      panel: getComputedStyle(document.getElementById("panel")).display };
  });
  check(start.wasm !== undefined && start.js !== undefined && start.wasm <= start.js,
    `the page asks for zaldor.wasm before zaldor.js, not once zaldor.js has run (${JSON.stringify(start)})`);
  check(start.panel !== "none", `the page's buttons show with the first picture (${JSON.stringify(start)})`);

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
  await page.waitForFunction(() => Module.page.canvas.getBoundingClientRect().width === 1024, { timeout: 5000 });
  // The cursor stands in the line editor's cell, under the canvas's picture.
  const cursor = await page.evaluate(() => {
    const element = Module.page.cursor.element, s = element.style, r = element.getBoundingClientRect();
    return { display: s.display, left: s.left, top: s.top, colour: Module.page.cursor.colour,
      box: { x: r.x, y: r.y, width: r.width, height: r.height } };
  });
  check(cursor.display === "block", `the line editor's cursor shows (${JSON.stringify(cursor)})`);
  await checkBlink(page, "the line editor's cursor");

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

// --- A phone --------------------------------------------------------------------------------

// A phone upright: touch, no mouse, 393 x 851 CSS pixels.
const phone = { width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true };
const phoneAgent = "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/130.0.0.0 Mobile Safari/537.36";

async function openPhone(browser, address = url, viewport = phone, before = null) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => { console.log(`page error: ${e.message}`); failures += 1; });
  page.on("console", (m) => { if (m.type() === "error") console.log(`page console: ${m.text()}`); });
  await page.emulate({ viewport, userAgent: phoneAgent });
  if (before) await before(page);
  await page.goto(address, { waitUntil: "load" });
  return page;
}

const keyNames = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight" };

// The centre of an element, for a tap.
async function centreOf(page, selector) {
  const box = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  return box;
}

async function tap(page, selector) {
  const { x, y } = await centreOf(page, selector);
  await page.touchscreen.tap(x, y);
}

// A key as a phone's player gives it: a character from the phone's keyboard (an input
// method's keydown 229, then the text inserted), Enter a tap on the picture where no line
// is edited, every other key one of the page's on-screen keys.
async function pressOnPhone(page, session, key) {
  if (key.text !== undefined) {
    await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Unidentified",
      windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 });
    await session.send("Input.insertText", { text: key.text });
    return session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Unidentified",
      windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 });
  }
  const kind = await page.evaluate(() => Module.page.waitKind);
  if (key.name === "Enter" && kind !== "line") return tap(page, "#picture");
  const name = keyNames[key.name] || key.name;
  if (!(await page.$(`#keys button[data-key="${name}"]`))) fail(`the page has no on-screen key for ${key.name}`);
  return tap(page, `#keys button[data-key="${name}"]`);
}

// With the texts of the run, the live region is held against each screen's text too; the
// screens whose text it does not show are counted in run.unspoken.
async function playOnPhone(page, session, run, label, from = 0, to = run.keys.length) {
  for (let i = from; i < to; i++) {
    await waitForPicture(page, run.pictures[i], `${label}: before key ${i + 1} (${JSON.stringify(run.keys[i])})`,
      i === 0 ? 90 : 30);
    if (run.texts) {
      const same = await page.waitForFunction((want) =>
        [...document.getElementById("spoken").children].map((e) => e.textContent + "\n").join("") === want,
      { timeout: 5000, polling: 20 }, run.texts[i]).then(() => true, () => false);
      if (!same) {
        run.unspoken = (run.unspoken || 0) + 1;
        if (run.unspoken <= 3) console.log(`${label}: before key ${i + 1} the live region holds\n${await spokenText(page)}` +
          `--- where the reader reads\n${run.texts[i]}---`);
      }
    }
    const before = await waits(page);
    await pressOnPhone(page, session, run.keys[i]);
    await page.waitForFunction((n) => Module.page.waits > n || Module.page.status !== null,
      { timeout: 30000, polling: 20 }, before);
  }
}

// The whole walkthrough on a phone, by taps, the on-screen keys and the phone's keyboard.
async function phoneGame(browser) {
  const run = readTexts(replay("phone-game", atTheCastle + fs.readFileSync(walkthrough, "utf8")));
  const page = await openPhone(browser);
  const session = await page.createCDPSession();
  const before = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  await playOnPhone(page, session, run, "phone", 0, 1);
  const focus = await page.evaluate(() => ({ id: document.activeElement.id,
    attributes: ["autocomplete", "autocorrect", "autocapitalize", "spellcheck"]
      .map((a) => document.activeElement.getAttribute(a)) }));
  check(before === "BODY" && focus.id === "typing" && focus.attributes.join(" ") === "off off off false",
    `a tap on the picture gives the focus to the page's text field, with no corrections, capitals or suggestions (${JSON.stringify(focus)})`);
  await playOnPhone(page, session, run, "phone", 1, 3);
  if (docs) {
    fs.mkdirSync(path.join(docs, "screenshots"), { recursive: true });
    await page.screenshot({ path: path.join(docs, "screenshots", "web-phone-portrait.png") });
  }
  // The phone turned on its side and back, in the middle of the game.
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  await page.waitForFunction(() => document.body.classList.contains("beside"), { timeout: 5000 });
  if (docs) await page.screenshot({ path: path.join(docs, "screenshots", "web-phone-landscape.png") });
  await page.setViewport(phone);
  await page.waitForFunction(() => !document.body.classList.contains("beside") &&
    Module.page.canvas.getBoundingClientRect().width === 393, { timeout: 5000 });
  const started = Date.now();
  await playOnPhone(page, session, run, "phone", 3);
  await waitForPicture(page, run.last, "phone: the farewell");
  await page.waitForFunction(() => Module.page.status !== null, { timeout: 15000 });
  console.log(`the walkthrough's ${run.keys.length - 3} keys on the phone: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const end = await page.evaluate(() => ({ status: Module.page.status, focus: document.activeElement.id }));
  check(end.status === 0 && end.focus === "typing",
    `the phone plays the walkthrough to its farewell, the text field keeping the focus (${JSON.stringify(end)})`);
  check(!run.unspoken, `the live region holds the reader's text of each of the ${run.keys.length} screens ` +
    `(${run.unspoken || 0} not)`);
  const region = await page.evaluate(() => {
    const e = document.getElementById("spoken"), r = e.getBoundingClientRect();
    return { live: e.getAttribute("aria-live"), w: r.width, h: r.height, lines: e.children.length };
  });
  check(region.live === "polite" && region.w <= 1 && region.h <= 1 && region.lines > 0,
    `the live region is polite, out of sight and holds the farewell's text (${JSON.stringify(region)})`);
  await page.close();
}

// Every on-screen key presses its key, Backspace and the arrows in the line editor among
// them, with the phone's keyboard kept up (the text field keeps the focus).
async function phoneKeys(browser) {
  const script = atTheCastle + "key Enter\ntype s\ntype abc\nkey Left\nkey Left\nkey Backspace\nkey Right\n" +
    "key Backspace\ntype d\nkey Tab\nkey Up\nkey Down\nkey Escape\nkey Enter\n";
  const run = replay("phone-keys", script);
  const page = await openPhone(browser);
  const session = await page.createCDPSession();
  const labels = await page.$$eval("#keys button", (b) => b.map((e) => [e.getAttribute("aria-label"), e.textContent.trim() !== ""]));
  check(JSON.stringify(labels.map((l) => l[0]).sort()) ===
      JSON.stringify(["Backspace", "Down", "Enter", "Escape", "Left", "Right", "Tab", "Up"]) && labels.every((l) => l[1]),
    `the on-screen keys are named Enter, Escape, Backspace, Up, Down, Left, Right and Tab, each with a symbol (${JSON.stringify(labels)})`);
  await playOnPhone(page, session, run, "phone keys", 0, run.keys.length);
  const focus = await page.evaluate(() => ({ id: document.activeElement.id,
    outline: getComputedStyle(document.getElementById("frame")).outlineStyle }));
  check(focus.id === "typing" && focus.outline === "solid",
    `after the on-screen keys the text field has the focus still, the picture's frame showing it (${JSON.stringify(focus)})`);
  // What assistive technology finds: every button by its name, the text field by its own.
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const found = [];
  const walk = (node) => { if (node.role === "button" || node.role === "textbox") found.push([node.role, node.name]); (node.children || []).forEach(walk); };
  walk(tree);
  const buttons = found.filter(([role]) => role === "button");
  check(buttons.length >= 10 && found.every(([, name]) => name && name.trim() !== "") &&
      found.some(([role]) => role === "textbox"),
    `assistive technology finds the ${buttons.length} buttons and the text field, each by a name (${JSON.stringify(found)})`);
  await page.close();
}

// Where the keys and the buttons stand: never on the picture, all inside the page, the
// picture at the top at full width upright and as large as fits at 4:3 on its side.
async function layouts(browser) {
  const shapes = [
    { width: 393, height: 851, upright: true }, { width: 320, height: 568, upright: true },
    { width: 851, height: 393, upright: false }, { width: 568, height: 320, upright: false },
    { width: 1024, height: 1366, upright: true }, { width: 1366, height: 1024, upright: false },
  ];
  for (const shape of shapes) {
    const page = await openPhone(browser, url, { ...phone, width: shape.width, height: shape.height });
    await page.waitForFunction(() => Module.page.pictures > 0, { timeout: 30000 });
    const seen = await page.evaluate(() => {
      const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
      const picture = rect(Module.page.canvas);
      const buttons = [...document.querySelectorAll("#panel button")].map(rect);
      return { picture, buttons, scroll: [window.scrollX, window.scrollY] };
    });
    const p = seen.picture, W = shape.width, H = shape.height;
    const apart = (b) => b.x >= p.x + p.w || b.x + b.w <= p.x || b.y >= p.y + p.h || b.y + b.h <= p.y;
    const inside = (b) => b.w >= 40 && b.h >= 40 && b.x >= 0 && b.y >= 0 && b.x + b.w <= W && b.y + b.h <= H;
    const fits = shape.upright ? p.x === 0 && p.y === 0 && p.w === W && p.h === Math.floor(W * 3 / 4)
      : p.y >= 0 && p.y + p.h <= H && Math.abs(p.w * 3 - p.h * 4) <= 4 &&
        (p.h === H || p.w + Math.min(...seen.buttons.map((b) => b.w)) <= W);
    check(fits && seen.buttons.length >= 14 && seen.buttons.every(apart) && seen.buttons.every(inside),
      `${W} x ${H}: the picture ${shape.upright ? "at the top, full width" : "as large as fits beside the keys"}, ` +
      `the ${seen.buttons.length} keys and buttons inside the page, of 40 px at least, none on it ` +
      `(${JSON.stringify(p)}, ${JSON.stringify(seen.buttons.filter((b) => !apart(b) || !inside(b)))})`);
    if (shape.width === 393) {
      await tap(page, "#picture");
      const after = await page.evaluate(() => ({ scroll: [window.scrollX, window.scrollY],
        top: Module.page.canvas.getBoundingClientRect().top, focus: document.activeElement.id }));
      check(after.focus === "typing" && after.top === 0 && after.scroll.join() === "0,0",
        `the page stays where it is when the text field takes the focus (${JSON.stringify(after)})`);
    }
    await page.close();
  }
}

// The time from the load to the first picture on a phone, and on one whose processor runs
// four times slower, as figures.
async function phoneStart(browser) {
  for (const rate of [1, 4]) {
    const page = await openPhone(browser, url, phone, async (p) => {
      const session = await p.createCDPSession();
      await session.send("Emulation.setCPUThrottlingRate", { rate });
    });
    const first = await (await page.waitForFunction(() => Module.page.firstPicture, { timeout: 60000 })).jsonValue();
    console.log(`load to first picture on the phone${rate > 1 ? ", its processor four times slower" : ""}: ${first.toFixed(0)} ms`);
    await page.close();
  }
}

// The options in the address: ?skip-title starts at the menu, ?mute silences the page;
// anything else in the address is read as nothing, and never as markup.
async function addressOptions(browser) {
  const menu = spawnSync(replayTool, ["--skip-title", "--png", path.join(out, "menu.png"), "-"],
    { input: "", encoding: "utf8", env: shellEnv });
  if (![0, 3].includes(menu.status)) fail(`zaldor-replay --skip-title: status ${menu.status} ${menu.stderr}`);
  const cases = [
    { query: "?skip-title&mute", menu: true, muted: true },
    { query: "?mute=1", menu: false, muted: true },
    { query: "?mute=0&Skip-Title", menu: false, muted: false },
    { query: "?%3Cimg%20src=x%20onerror=alert(1)%3E&skip-title=%3Cb%3E", menu: false, muted: false },
  ];
  for (const c of cases) {
    const page = await open(browser, 1024, 768, null, url);
    await page.goto(url + c.query, { waitUntil: "load" });
    if (c.menu) await waitForPicture(page, readPng(path.join(out, "menu.png")), `${c.query}: the menu first`, 30);
    else await page.waitForFunction(() => Module.page.pictures > 0, { timeout: 30000 });
    const seen = await page.evaluate(() => ({ muted: Module.page.tones.muted,
      label: document.getElementById("mute").textContent,
      images: document.querySelectorAll("img, b").length,
      keys: getComputedStyle(document.getElementById("keys")).display }));
    const menuShown = (await canvasDigest(page)).digest === digestOf(readPng(path.join(out, "menu.png")));
    check(menuShown === c.menu && seen.muted === c.muted && seen.keys === "none" &&
        seen.label === (c.muted ? "Zvuk: vypnuto" : "Zvuk: zapnuto") && seen.images === 0,
      `${c.query}: ${c.menu ? "the menu first" : "the title first"}, ${c.muted ? "muted" : "sound on"}, nothing of the address in the page, no on-screen keys on a desktop (${JSON.stringify(seen)})`);
    await page.close();
  }
}

// A static server of a folder on 127.0.0.1, on `port` (0: a free one), as a web host.
async function serveFolder(folder, port = 0) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
    ".png": "image/png", ".webmanifest": "application/manifest+json" };
  const requests = [];
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname).replace(/^\/+/, "");
    if (name === "") name = "index.html";
    requests.push(name);
    const file = path.join(folder, path.basename(name));
    if (!fs.existsSync(file)) return response.writeHead(404).end("not found");
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  return { server, requests, port: server.address().port,
    stop: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }) };
}

const workerReady = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.ready;
  const names = await caches.keys();
  const kept = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
  return { active: registration.active.state, names, kept };
});

// The browser finds the page installable; after one visit it plays with the server gone,
// in a new page with no HTTP cache; a new build replaces the old one's files at the next
// visit, all of them.
async function installAndOffline(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zaldor-host-"));
  for (const f of fs.readdirSync(webDir)) {
    if (fs.statSync(path.join(webDir, f)).isFile()) fs.copyFileSync(path.join(webDir, f), path.join(folder, f));
  }
  const run = replay("offline", atTheCastle + "key Enter\ntype s\n");
  let host = await serveFolder(folder);
  const address = `http://127.0.0.1:${host.port}/`;
  try {
    const page = await openPhone(browser, address);
    const session = await page.createCDPSession();
    await page.waitForFunction(() => Module.page.pictures > 0, { timeout: 30000 });
    const kept = await workerReady(page);
    check(kept.active === "activated" && kept.names.length === 1 && kept.kept === 6,
      `after one visit the service worker keeps the page's 6 files (${JSON.stringify(kept)})`);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0,
      `the browser finds the page installable (${JSON.stringify(installabilityErrors)})`);
    const manifest = await session.send("Page.getAppManifest");
    check(manifest.errors.length === 0, `the manifest has no errors (${JSON.stringify(manifest.errors)})`);
    await page.close();

    await host.stop();
    const offline = await openPhone(browser, address + "?soundlog", phone, (p) => p.setCacheEnabled(false));
    const offlineSession = await offline.createCDPSession();
    await playOnPhone(offline, offlineSession, run, "offline", 0, run.keys.length);
    await waitForPicture(offline, run.last, "offline: the play screen");
    ok("with the server stopped a new page with no HTTP cache plays from the service worker's files");
    await offline.close();

    // A new build: another page and a worker with another version, on the same address.
    const index = fs.readFileSync(path.join(folder, "index.html"), "utf8");
    fs.writeFileSync(path.join(folder, "index.html"), index.replace("<title>", "<meta name=\"build\" content=\"2\">\n<title>"));
    const worker = fs.readFileSync(path.join(folder, "sw.js"), "utf8");
    const next = worker.replace(/const version = "([^"]*)"/, 'const version = "$1-2"');
    if (next === worker) fail("sw.js has no version line");
    fs.writeFileSync(path.join(folder, "sw.js"), next);
    host = await serveFolder(folder, host.port);
    // The first visit after it plays the old build, whole, while the browser finds the new
    // one and its worker keeps the new files.
    const found = await openPhone(browser, address);
    await waitForPicture(found, run.pictures[0], "the visit that finds the new build: the castle front", 90);
    const waiting = await found.waitForFunction(async () =>
      !!(await navigator.serviceWorker.getRegistration()).waiting, { timeout: 30000, polling: 100 })
      .then(() => true, () => false);
    const old = await found.evaluate(() => document.querySelector('meta[name="build"]') === null);
    check(waiting && old, `the visit that finds a new build plays the old one, the new one kept meanwhile (${waiting}, ${old})`);
    await found.close();
    // The next visit: the new build's worker takes over, and the page starts again from it.
    const again = await openPhone(browser, address);
    await again.waitForFunction(() => document.querySelector('meta[name="build"]') && window.Module &&
      Module.page.pictures > 0, { timeout: 60000, polling: 100 });
    await waitForPicture(again, run.pictures[0], "the new build: the castle front", 90);
    const seen = await again.evaluate(async () => ({
      build: document.querySelector('meta[name="build"]') ? "2" : "1",
      caches: await caches.keys(),
      controller: navigator.serviceWorker.controller && navigator.serviceWorker.controller.scriptURL,
    }));
    const version = next.match(/const version = "([^"]*)"/)[1];
    check(seen.build === "2" && seen.caches.length === 1 && seen.caches[0] === `zaldor-${version}`,
      `at the next visit after a new build the page plays the new build's files, its cache the only one (${JSON.stringify(seen)})`);
    await again.close();
  } finally {
    await host.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The page opened from disk plays; a copy of it without the program's script says how to
// serve it.
async function fromDisk(browser) {
  const run = replay("disk", atTheCastle + "key Enter\ntype s\n");
  const page = await open(browser, 1024, 768, null, `file://${path.join(webDir, "index.html")}`);
  await playKeys(page, run, "from disk");
  await waitForPicture(page, run.last, "from disk: the play screen");
  ok("index.html opened from disk plays");
  await checkBlink(page, "from disk the line editor's cursor");
  await page.close();
  // A browser that cannot hand a canvas to a worker blinks the cursor on the page's thread.
  const plain = await browser.newPage();
  await plain.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
  await plain.setViewport({ width: 1024, height: 768 });
  await plain.goto(`file://${path.join(webDir, "index.html")}`, { waitUntil: "load" });
  await playKeys(plain, run, "from disk, no canvas for a worker");
  await waitForPicture(plain, run.last, "from disk, no canvas for a worker: the play screen");
  await checkBlink(plain, "with no canvas for a worker the line editor's cursor");
  await plain.close();

  const bare = fs.mkdtempSync(path.join(os.tmpdir(), "zaldor-bare-"));
  for (const f of ["index.html", "zaldor.js", "zaldor.wasm"]) fs.copyFileSync(path.join(webDir, f), path.join(bare, f));
  try {
    const lone = await open(browser, 1024, 768, null, `file://${path.join(bare, "index.html")}`);
    await lone.waitForFunction(() => document.getElementById("failed").classList.contains("shown"), { timeout: 15000 });
    const text = await lone.evaluate(() => document.getElementById("failed").textContent);
    check(text.includes("python3 -m http.server") && text.includes("zaldor-program.js"),
      `opened from disk without zaldor-program.js the picture area says how to serve the page ("${text}")`);
    await lone.close();
  } finally {
    fs.rmSync(bare, { recursive: true, force: true });
  }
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
  const keepingWords = await page.$$eval("#keeping button", (all) => all.map((b) => b.textContent));
  check(JSON.stringify(keepingWords) === JSON.stringify(["Save (F2)", "Restore (F3)", "Undo (F4)", "Continue"]),
    `?lang=en: the buttons Save, Restore, Undo and Continue in English (${JSON.stringify(keepingWords)})`);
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

// Saving, restoring and undoing on the page, by its keys and by its buttons: the matches
// taken, saved, a walk, restored (the cottage and SIRKY back), a death by the window, undone
// from the menu, a walk, the page closed without a word, and Continue on a new page: the same
// room and items. The browser keeps F2 to F4 from acting; each step is said beside the picture.
async function keeping(browser) {
  const base = "key Enter\ntype s\nline vez sirky\n";
  const menu = replay("k-menu", "key Enter\n").last;
  const cottage = replay("k-cottage", "key Enter\ntype s\n").last;
  const matches = replay("k-matches", base).last;
  const walked = replay("k-walked", base + "line v\n").last;
  const broken = replay("k-window", base + "line ote okno\n").last;
  const grave = replay("k-grave", base + "line ote okno\nkey Enter\n").last;
  const after = replay("k-after", base + "line ote okno\nkey Enter\nkey Enter\n").last;
  const page = await browser.newPage();
  page.on("pageerror", (e) => { console.log(`page error: ${e.message}`); failures += 1; });
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(() => {
    localStorage.clear();
    window.functionKeys = [];
    window.addEventListener("keydown", (e) => {
      if (/^F[234]$/.test(e.key)) window.functionKeys.push(`${e.key}:${e.defaultPrevented}`);
    });
  });
  await page.goto(`${url}?skip-title`, { waitUntil: "load" });
  const notice = async (want, what) => {
    await page.waitForFunction((w) => document.getElementById("notice").textContent === w,
      { timeout: 10000, polling: 20 }, want).catch(async () =>
      fail(`${what}: the notice is ${JSON.stringify(await page.$eval("#notice", (n) => n.textContent))}, not ${JSON.stringify(want)}`));
  };
  const line = async (text) => { await page.keyboard.type(text); await page.keyboard.press("Enter"); };
  await waitForPicture(page, menu, "keeping: the menu", 60);
  await page.keyboard.type("s");
  await waitForPicture(page, cottage, "keeping: the cottage");
  await line("vez sirky");
  await waitForPicture(page, matches, "keeping: the matches taken");
  await page.keyboard.press("F2");
  await notice("Saved after 1 command", "keeping: F2");
  await line("v");
  await waitForPicture(page, walked, "keeping: a walk");
  await notice("", "keeping: the next command takes what was said away");
  await page.click('button[aria-label="Restore"]');
  await notice("Restored after 1 command", "keeping: the Restore button");
  await waitForPicture(page, matches, "keeping: restored, the cottage and SIRKY back");
  await line("ote okno");
  await waitForPicture(page, broken, "keeping: the window breaks");
  await page.keyboard.press("Enter");
  await waitForPicture(page, grave, "keeping: the gravestone");
  await page.keyboard.press("Enter");
  await waitForPicture(page, after, "keeping: the menu after the death");
  await page.keyboard.press("F4");
  await notice("Undone: back before the last command", "keeping: F4 in the menu");
  await waitForPicture(page, matches, "keeping: undone, the cottage with SIRKY again");
  await page.click('button[aria-label="Save"]');
  await notice("Saved after 1 command", "keeping: the Save button");
  await page.keyboard.press("F3");
  await notice("Restored after 1 command", "keeping: F3");
  await waitForPicture(page, matches, "keeping: restored by F3");
  await page.click('button[aria-label="Undo"]');
  await notice("Undone: back before the last command", "keeping: the Undo button");
  await waitForPicture(page, cottage, "keeping: undone by the button, the matches on the bench again");
  await page.click('button[aria-label="Undo"]');
  await notice("Nothing to undo: this is the game's first command", "keeping: the Undo button at the first command");
  await line("vez sirky");
  await waitForPicture(page, matches, "keeping: the matches taken again");
  await line("v");
  await waitForPicture(page, walked, "keeping: a walk again");
  const keys = await page.evaluate(() => window.functionKeys);
  check(keys.length === 3 && keys.every((k) => k.endsWith(":true")), `F2 to F4 are kept from the browser (${keys.join(", ")})`);
  const kept = await page.evaluate(() => localStorage.getItem("zaldor/save"));
  check(kept && kept.includes("\ntype s\nline vez sirky\n"), "the saved game in the page's storage is the script of its keys");
  await page.close();  // the page closed without a word

  const again = await browser.newPage();
  again.on("pageerror", (e) => { console.log(`page error: ${e.message}`); failures += 1; });
  await again.setViewport({ width: 1024, height: 768 });
  await again.goto(url, { waitUntil: "load" });
  await again.waitForFunction(() => Module.page.pictures > 0, { timeout: 30000, polling: 20 });
  await Promise.all([again.waitForNavigation({ waitUntil: "load" }), again.click('button[aria-label="Continue"]')]);
  check(new URL(again.url()).search === "?continue", `the Continue button opens ?continue (${again.url()})`);
  await waitForPicture(again, walked, "keeping: continued on a new page: the same room and items", 60);
  check(await again.$eval("#notice", (n) => n.textContent) === "Continued", "the continued game says so");
  await again.close();
  console.log("ok: on the page F2, F3, F4 and the buttons Save, Restore and Undo save, restore and undo (a death " +
    "too), the browser keeps F2 to F4 from acting, and Continue after the page closed comes back to the same room and items");
}
