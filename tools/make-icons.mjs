#!/usr/bin/env node
// Draws the home-screen icons from the page's own art with Debian's Chromium (the
// browser tests' one): apps/web/icon-maskable.svg, the island inside the middle 80 %
// circle that any mask keeps, becomes icon-maskable.png (512 px, for the manifest) and
// apple-touch-icon.png (180 px; iOS rounds its corners itself), each in 256 colours by
// ImageMagick (flat art: the same to the eye, under half the bytes of the download).
// Run it after changing the art:  node tools/make-icons.mjs
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { repo, chromiumArgs, chromiumPath } from '../tests/web/harness.mjs';

const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

const web = path.join(repo, 'apps/web');
const art = readFileSync(path.join(web, 'icon-maskable.svg'), 'utf8');
const icons = [['icon-maskable.png', 512], ['apple-touch-icon.png', 180]];

const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
try {
  for (const [name, size] of icons) {
    const page = await browser.newPage({ viewport: { width: size, height: size }, deviceScaleFactor: 1 });
    const svg = art.replace('<svg ', `<svg width="${size}" height="${size}" `);
    await page.setContent(`<html><body style="margin:0">${svg}</body></html>`);
    const shot = await page.screenshot({ omitBackground: false });
    writeFileSync(path.join(web, name), execFileSync('convert', ['png:-', '-colors', '256', 'PNG8:-'], { input: shot }));
    await page.close();
    console.log(`  ${name} ${size}x${size}`);
  }
} finally {
  await browser.close();
}
