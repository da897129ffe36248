// Firefox for engines.py: Debian's firefox-esr with a window on the X server
// in DISPLAY, driven by puppeteer-core over WebDriver BiDi. It reads one
// request a line on stdin, as JSON, and answers each with one line of JSON:
//   {"op": "goto", "url": ...}           {"op": "eval", "code": ...}
//   {"op": "click", "x": ..., "y": ...}   {"op": "type", "text": ...}
//   {"op": "key", "key": ...}             {"op": "chord", "modifier": ..., "key": ...}
//   {"op": "screenshot", "path": ...}     {"op": "console"}
//   {"op": "viewport", "width": ..., "height": ..., "ratio": ...}
//   {"op": "tap", "x": ..., "y": ...}
// puppeteer-core comes from NODE_PATH; the profile is the folder in argv[2],
// the language in argv[3], further preferences as JSON in argv[4].
"use strict";
const puppeteer = require("puppeteer-core");
const readline = require("readline");

async function main() {
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr",
    headless: false,
    userDataDir: process.argv[2],
    args: ["--width=1500", "--height=1200"],
    // Nothing of Firefox's own goes out to the network during a test.
    extraPrefsFirefox: {
      "app.update.enabled": false,
      "browser.shell.checkDefaultBrowser": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      "toolkit.telemetry.enabled": false,
      "network.captive-portal-service.enabled": false,
      "browser.safebrowsing.malware.enabled": false,
      "browser.safebrowsing.phishing.enabled": false,
      "extensions.update.enabled": false,
      "intl.accept_languages": process.argv[3] || "en-US",
      "intl.locale.requested": process.argv[3] || "en-US",
      // The clipboard is the X server's, for the test to read.
      "dom.events.asyncClipboard.clipboardItem": true,
      ...JSON.parse(process.argv[4] || "{}"),
    },
  });
  const page = await browser.newPage();
  const messages = [];
  page.on("console", function (message) { messages.push({ level: message.type(), text: message.text() }); });
  page.on("pageerror", function (error) { messages.push({ level: "error", text: String(error) }); });

  const operations = {
    goto: async function (request) { await page.goto(request.url); },
    // The page's address, without waiting for everything the page loads.
    start: async function (request) { await page.goto(request.url, { waitUntil: "domcontentloaded" }); },
    eval: async function (request) { return await page.evaluate(request.code); },
    click: async function (request) { await page.mouse.click(request.x, request.y); },
    tap: async function (request) { await page.touchscreen.tap(request.x, request.y); },
    type: async function (request) { await page.keyboard.type(request.text); },
    key: async function (request) { await page.keyboard.press(request.key); },
    chord: async function (request) {
      await page.keyboard.down(request.modifier);
      await page.keyboard.press(request.key);
      await page.keyboard.up(request.modifier);
    },
    screenshot: async function (request) { await page.screenshot({ path: request.path }); },
    viewport: async function (request) {
      await page.setViewport({ width: request.width, height: request.height, deviceScaleFactor: request.ratio });
    },
    console: async function () { return messages.splice(0); },
  };

  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const request = JSON.parse(line);
    let answer;
    try {
      answer = { value: await operations[request.op](request) };
    } catch (error) {
      answer = { error: String(error) };
    }
    process.stdout.write(JSON.stringify(answer === undefined ? {} : answer) + "\n");
  }
  await browser.close();
}

main().catch(function (error) {
  process.stderr.write(String(error && error.stack || error) + "\n");
  process.exit(1);
});
