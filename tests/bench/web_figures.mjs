// The page's figures against their references, in one run of headless Chromium: the time
// from the load to the first canvas picture, the game's page against a bare page that puts
// one picture into a canvas at its load; and the whole browser's CPU and wake-ups over 5 s
// while the game's line editor waits (from 1 s after it comes, and again once the title's
// tune has ended and the audio sleeps), against a blank page. Prints every run, then the
// minimum, median and maximum of each and the ratios of the medians.
//
// usage: node web_figures.mjs   (settings in the environment, see web_figures.sh)

import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
};
const site = env("ZALDOR_SITE");  // with index.html (the game), bare.html and blank.html
const runs = Number(process.env.ZALDOR_RUNS || "5");
const puppeteer = createRequire(path.join(env("ZALDOR_NODE_DIR"), "x.js"))("puppeteer-core");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function summary(values) {
  const v = [...values].sort((a, b) => a - b);
  const median = v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  return { min: v[0], median, max: v[v.length - 1] };
}
const show = (s, digits) => `${s.min.toFixed(digits)} ${s.median.toFixed(digits)} ${s.max.toFixed(digits)}`;

async function firstPicture(browser, page, expression) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1024, height: 768 });
  await tab.goto(`${site}/${page}`, { waitUntil: "load" });
  const ms = await (await tab.waitForFunction(expression, { timeout: 20000 })).jsonValue();
  await tab.close();
  return ms;
}

// The voluntary context switches of each thread of the browser's processes.
function switches(pids) {
  const counts = new Map();
  for (const pid of pids) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const t of tasks) {
      try {
        const m = fs.readFileSync(`/proc/${pid}/task/${t}/status`, "utf8").match(/^voluntary_ctxt_switches:\s+(\d+)/m);
        if (m) counts.set(t, Number(m[1]));
      } catch { /* a thread that ended */ }
    }
  }
  return counts;
}

async function idle(browser, seconds) {
  const session = await browser.target().createCDPSession();
  const info = async () => (await session.send("SystemInfo.getProcessInfo")).processInfo;
  const before = await info();
  const pids = before.map((p) => p.id);
  const woken = switches(pids);
  await sleep(seconds * 1000);
  const after = await info();
  const cpu = after.reduce((s, p) => s + p.cpuTime, 0) - before.reduce((s, p) => s + p.cpuTime, 0);
  // Threads that lived through the whole time (one that ended takes its count with it).
  let count = 0;
  for (const [t, n] of switches(pids)) if (woken.has(t)) count += n - woken.get(t);
  await session.detach();
  return { percent: (cpu / seconds) * 100, wakeups: count / seconds };
}

async function lineEditor(browser) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1024, height: 768 });
  await tab.goto(`${site}/index.html`, { waitUntil: "load" });
  await tab.waitForFunction(() => Module.page.firstPicture, { timeout: 20000 });
  // A key ends each of the title's pauses; at the castle two keys open the menu, the
  // second choosing a new game (s).
  for (let i = 0; i < 200; i++) {
    if (await tab.evaluate(() => Module.page.waitKind === "line")) return tab;
    await tab.keyboard.press("s");
    await sleep(300);
  }
  throw new Error("the line editor does not come");
}

async function main() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zaldor-chromium-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
    args, userDataDir: profile, ignoreDefaultArgs: ["--headless=new"] });
  try {
    // Once each first, so that every timed load finds the files in the browser's cache.
    await firstPicture(browser, "index.html", () => Module.page.firstPicture);
    await firstPicture(browser, "bare.html", () => window.firstPicture);
    const game = [], bare = [];
    for (let i = 0; i < runs; i++) {
      game.push(await firstPicture(browser, "index.html", () => Module.page.firstPicture));
      bare.push(await firstPicture(browser, "bare.html", () => window.firstPicture));
      console.log(`run ${i + 1}: load to first picture: game ${game[i].toFixed(1)} ms, bare page ${bare[i].toFixed(1)} ms`);
    }
    const g = summary(game), b = summary(bare);
    console.log(`load to first picture (min median max): game ${show(g, 1)} ms, bare page ${show(b, 1)} ms;` +
      ` game / bare ${(g.median / b.median).toFixed(2)}`);

    const lineCpu = [], lineWake = [], silentCpu = [], silentWake = [], blankCpu = [], blankWake = [];
    for (let i = 0; i < runs; i++) {
      const tab = await lineEditor(browser);
      await sleep(1000);
      const line = await idle(browser, 5);
      // The title's tune may still sound when the line editor comes (its keys cut the title
      // short); the audio sleeps half a second after its last tone.
      await tab.waitForFunction(() => !Module.page.tones.active && Module.page.tones.nodes.length === 0 &&
        (!Module.page.tones.context || Module.page.tones.context.state !== "running"), { timeout: 60000, polling: 100 });
      await sleep(1000);
      const silent = await idle(browser, 5);
      await tab.close();
      const blank = await browser.newPage();
      await blank.goto(`${site}/blank.html`, { waitUntil: "load" });
      await sleep(1000);
      const still = await idle(browser, 5);
      await blank.close();
      lineCpu.push(line.percent); lineWake.push(line.wakeups);
      silentCpu.push(silent.percent); silentWake.push(silent.wakeups);
      blankCpu.push(still.percent); blankWake.push(still.wakeups);
      console.log(`run ${i + 1}: whole browser idle: line editor ${line.percent.toFixed(2)} % of a core,` +
        ` ${line.wakeups.toFixed(0)} wake-ups/s; once the tune has ended ${silent.percent.toFixed(2)} %,` +
        ` ${silent.wakeups.toFixed(0)}/s; blank page ${still.percent.toFixed(2)} %, ${still.wakeups.toFixed(0)}/s`);
    }
    console.log(`whole browser while the line editor waits (min median max): ${show(summary(lineCpu), 2)} % of a core,` +
      ` ${show(summary(lineWake), 0)} wake-ups/s`);
    console.log(`the same once the title's tune has ended (min median max): ${show(summary(silentCpu), 2)} % of a core,` +
      ` ${show(summary(silentWake), 0)} wake-ups/s`);
    console.log(`whole browser on a blank page (min median max): ${show(summary(blankCpu), 2)} % of a core,` +
      ` ${show(summary(blankWake), 0)} wake-ups/s`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { console.log(`FAIL: ${e.message}`); process.exit(1); });
