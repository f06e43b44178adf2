// The data file's copy of the assets: every JSON file means what its source means, with
// no whitespace left between tokens; texts keep their spaces, escapes and quotes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const script = path.join(repo, 'apps/web/pack-assets.mjs');

function pack(source) {
  const out = fs.mkdtempSync(path.join(tmpdir(), 'tidy-pack-'));
  execFileSync(process.execPath, [script, source, path.join(out, 'assets'), path.join(out, 'stamp')]);
  return path.join(out, 'assets');
}

function files(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? files(p, base) : [path.relative(base, p)];
  });
}

test('the shipped assets pack to the same JSON values without whitespace', () => {
  const source = path.join(repo, 'assets');
  const packed = pack(source);
  try {
    const names = files(source).filter((n) => !n.endsWith('.md'));
    assert.deepEqual(files(packed).sort(), names.sort());
    for (const name of names.filter((n) => n.endsWith('.json'))) {
      const text = fs.readFileSync(path.join(packed, name), 'utf8');
      assert.deepEqual(JSON.parse(text), JSON.parse(fs.readFileSync(path.join(source, name), 'utf8')), name);
      assert.doesNotMatch(text.replace(/"(?:[^"\\]|\\.)*"/g, '""'), /\s/, name);
    }
  } finally {
    fs.rmSync(path.dirname(packed), { recursive: true, force: true });
  }
});

test('texts keep their spaces, escaped quotes and backslashes', () => {
  const source = fs.mkdtempSync(path.join(tmpdir(), 'tidy-pack-src-'));
  try {
    fs.mkdirSync(path.join(source, 'deep'));
    const text = '{\n  "say": "a \\"quoted\\"  word\\\\",\n  "list": [ 1 , 2.50 ,\t-3e2 ],\n  "end\\\\": " " }\n';
    fs.writeFileSync(path.join(source, 'deep', 'x.json'), text);
    fs.writeFileSync(path.join(source, 'notes.md'), 'left out');
    const packed = pack(source);
    assert.equal(fs.readFileSync(path.join(packed, 'deep', 'x.json'), 'utf8'),
      '{"say":"a \\"quoted\\"  word\\\\","list":[1,2.50,-3e2],"end\\\\":" "}');
    assert.equal(fs.existsSync(path.join(packed, 'notes.md')), false);
    fs.rmSync(path.dirname(packed), { recursive: true, force: true });
  } finally {
    fs.rmSync(source, { recursive: true, force: true });
  }
});
