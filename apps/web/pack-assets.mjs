// Copies the assets folder for the browser's data file, with the whitespace between the
// tokens of each JSON file taken out (texts are kept byte for byte), so the download
// carries no indentation: node pack-assets.mjs SOURCE_DIR OUT_DIR STAMP
import fs from 'node:fs';
import path from 'node:path';

const [source, out, stamp] = process.argv.slice(2);

// Drops spaces, tabs and line breaks outside strings; everything else stays as written.
function minified(text) {
  let result = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      result += c;
      if (c === '\\' && i + 1 < text.length) result += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      result += c;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      result += c;
    }
  }
  return result;
}

function copy(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
    const src = path.join(from, entry.name);
    const dst = path.join(to, entry.name);
    if (entry.isDirectory()) copy(src, dst);
    else if (entry.name.endsWith('.md')) continue;
    else if (entry.name.endsWith('.json')) fs.writeFileSync(dst, minified(fs.readFileSync(src, 'utf8')));
    else fs.copyFileSync(src, dst);
  }
}

fs.rmSync(out, { recursive: true, force: true });
copy(source, out);
fs.writeFileSync(stamp, '');
