#!/usr/bin/env node
// The browser build's download against its budget: every file a phone fetches, gzipped
// (level 9) and brotli (quality 11), the wasm split into code and data (the font atlas
// apart), and what each language costs: its string table and the outlines of its letters
// beyond English's. Exits 1 when the gzipped total is over the budget.
//
//   node tools/web-size.mjs [build/web/apps/web] [--font build/web/generated/fonts/ui.font] [--report]
// --report prints the figures and never fails (tools/build-web.sh).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

export const kBudget = 700 * 1024;  // bytes gzipped, all languages in

const kFiles = ['tidyisles.wasm', 'tidyisles.js', 'tidyisles.data', 'index.html', 'page.js', 'page-texts.js', 'style.css',
  'sw.js', 'manifest.webmanifest', 'icon.svg', 'icon-maskable.png', 'apple-touch-icon.png'];

const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
const br = (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } }).length;

// The wasm file's code and data sections.
function wasmSections(buf) {
  const out = {};
  let p = 8;
  const leb = () => {
    let r = 0, s = 0, b;
    do { b = buf[p++]; r += (b & 0x7f) * 2 ** s; s += 7; } while (b & 0x80);
    return r;
  };
  while (p < buf.length) {
    const id = buf[p++], size = leb();
    if (id === 10) out.code = buf.subarray(p, p + size);
    if (id === 11) out.data = buf.subarray(p, p + size);
    p += size;
  }
  return out;
}

// An outline atlas ("TIFONT03", engine/ui/FontAtlas.h): per face its codepoints and the
// outline each draws; each outline's bytes of the two streams.
function readAtlas(buf) {
  if (buf.subarray(0, 8).toString() !== 'TIFONT03') throw new Error('not an outline font atlas');
  let p = 8;
  const u32 = () => { const v = buf.readUInt32LE(p); p += 4; return v; };
  const varint = () => {
    let z = 0, s = 0, b;
    do { b = buf[p++]; z += (b & 0x7f) * 2 ** s; s += 7; } while (b & 0x80);
    return z % 2 ? -(z + 1) / 2 : z / 2;
  };
  p += 12;  // width, bake size, spread
  const faces = [];
  for (let f = u32(); f > 0; --f) {
    p += 12;
    const n = u32();
    const codepoints = [], outlines = [];
    for (let i = 0, c = 0; i < n; ++i) codepoints.push(c += varint());
    p += 2 * n;  // w, h
    for (let i = 0; i < 2 * n; ++i) varint();  // offsets
    p += 4 * n;  // advances
    for (let i = 0, o = 0; i < n; ++i) outlines.push(o += varint());
    p += 4 * n;  // weights
    const kerns = u32();
    p += 12 * kerns;
    faces.push({ codepoints, outlines });
  }
  const counts = [];
  for (let n = u32(); n > 0; --n) { p += 4; counts.push(u32()); }
  const stream = () => { const n = u32(); p += n; return buf.subarray(p - n, p); };
  const kinds = stream(), xs = stream(), ys = stream();
  // Each outline's slice of the three streams.
  const slices = [];
  let k = 0, x = 0, y = 0;
  const skip = (steps, at) => { while (steps[at++] & 0x80); return at; };
  for (const count of counts) {
    const k0 = k, x0 = x, y0 = y;
    for (let i = 0; i < count; ++i, ++k) {
      const points = kinds[k] === 3 ? 2 : kinds[k] === 4 ? 3 : 1;
      for (let j = 0; j < points; ++j) x = skip(xs, x), y = skip(ys, y);
    }
    slices.push(Buffer.concat([kinds.subarray(k0, k), xs.subarray(x0, x), ys.subarray(y0, y)]));
  }
  return { faces, slices };
}

function letters(text) {
  const out = new Set();
  for (const ch of text) if (ch.codePointAt(0) >= 0x20) out.add(ch.codePointAt(0));
  return out;
}

// Each language: its table gzipped, and its letters English lacks with their outlines
// gzipped (both faces); English counts every letter it and ASCII need.
function languageCosts(textDir, atlas) {
  const tables = fs.readdirSync(textDir).filter((f) => f.endsWith('.json')).sort();
  const english = letters(fs.readFileSync(path.join(textDir, 'en.json'), 'utf8'));
  for (let c = 0x20; c < 0x7f; ++c) english.add(c);
  return tables.map((file) => {
    const raw = fs.readFileSync(path.join(textDir, file));
    const code = file.replace(/\.json$/, '');
    const own = letters(raw.toString('utf8'));
    const extra = code === 'en' ? english : new Set([...own].filter((c) => !english.has(c)));
    const used = new Set();
    for (const face of atlas.faces)
      face.codepoints.forEach((c, i) => { if (extra.has(c) && face.outlines[i]) used.add(face.outlines[i]); });
    const outlines = Buffer.concat([...used].sort((a, b) => a - b).map((o) => atlas.slices[o - 1]));
    return { code, table: gz(raw), letters: extra.size, glyphs: outlines.length ? gz(outlines) : 0 };
  });
}

function main() {
  const args = process.argv.slice(2);
  const report = args.includes('--report');
  const fontAt = args.indexOf('--font');
  const dir = args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--font') || 'build/web/apps/web';
  const font = fontAt >= 0 ? args[fontAt + 1] : path.join(dir, '../../generated/fonts/ui.font');
  const pad = (v, n = 9) => String(v).padStart(n);
  let totalGz = 0, totalBr = 0, page = [0, 0];
  const lines = [];
  for (const name of kFiles) {
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) {
      if (name.startsWith('tidyisles.')) throw new Error(`web-size: ${file} is missing (run tools/build-web.sh)`);
      continue;
    }
    const raw = fs.readFileSync(file);
    const g = gz(raw), b = br(raw);
    totalGz += g;
    totalBr += b;
    if (name.startsWith('tidyisles.')) lines.push(`  ${name.padEnd(22)}${pad(g)} gzip${pad(b)} brotli${pad(raw.length, 10)} raw`);
    else page = [page[0] + g, page[1] + b];
    if (name === 'tidyisles.wasm') {
      const { code, data } = wasmSections(raw);
      lines.push(`    code${' '.repeat(14)}${pad(gz(code))}     ${pad(br(code))}       ${pad(code.length, 10)}`);
      lines.push(`    data${' '.repeat(14)}${pad(gz(data))}     ${pad(br(data))}       ${pad(data.length, 10)}`);
      if (fs.existsSync(font)) {
        const f = fs.readFileSync(font);
        lines.push(`      of it the font${' '.repeat(4)}${pad(gz(f))}     ${pad(br(f))}       ${pad(f.length, 10)}`);
      }
    }
  }
  lines.push(`  ${'the page (html, js, icons)'.padEnd(22)}${pad(page[0])}     ${pad(page[1])}`);
  console.log('web download, bytes (each file compressed alone):');
  for (const l of lines) console.log(l);
  const over = totalGz > kBudget;
  console.log(`  ${'total'.padEnd(22)}${pad(totalGz)} gzip${pad(totalBr)} brotli; budget ${kBudget} gzip: ` +
    (over ? `OVER by ${totalGz - kBudget}` : `${kBudget - totalGz} to spare`));
  const textDir = path.join(dir, 'packed-assets/text');
  if (fs.existsSync(font) && fs.existsSync(textDir)) {
    console.log('each language: its table, and the outlines of its letters beyond English (gzip, alone):');
    for (const l of languageCosts(textDir, readAtlas(fs.readFileSync(font))))
      console.log(`  ${l.code.padEnd(6)} table${pad(l.table, 7)}  letters${pad(l.letters, 5)}  outlines${pad(l.glyphs, 7)}` +
        `  together${pad(l.table + l.glyphs, 7)}`);
  }
  if (over && !report) {
    console.error(`web-size: the web build is ${totalGz} bytes gzipped, over its budget of ${kBudget}`);
    process.exit(1);
  }
}

main();
