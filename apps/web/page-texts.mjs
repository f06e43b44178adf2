// Writes the page's own texts from the game's string table (assets/text/<code>.json,
// the shipped languages): page-texts.js, the page.* texts of every language for
// page.js, and index.html with the English texts in place of each {{page.key}}, so
// the page reads as real text before any script runs.
//   node page-texts.mjs <assets/text> <index.html> <out dir>
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [textDir, indexSource, outDir] = process.argv.slice(2);
const texts = {};
for (const file of readdirSync(textDir).filter((f) => f.endsWith('.json')).sort()) {
  const table = JSON.parse(readFileSync(path.join(textDir, file), 'utf8'));
  texts[table.language || path.basename(file, '.json')] =
    Object.fromEntries(Object.entries(table.texts).filter(([key]) => key.startsWith('page.')));
}
const english = texts.en;
if (!english || !english['page.loading']) throw new Error(`${textDir}/en.json has no page.* texts`);
// A text not yet translated reads in English, as in the game.
for (const table of Object.values(texts))
  for (const [key, text] of Object.entries(english)) if (!(key in table)) table[key] = text;

writeFileSync(path.join(outDir, 'page-texts.js'),
  '// Made by apps/web/page-texts.mjs from assets/text: the page\'s own texts in each language.\n' +
  `window.tidyTexts = ${JSON.stringify(texts)};\n`);

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const page = readFileSync(indexSource, 'utf8').replace(/\{\{(page\.[a-z_]+)\}\}/g, (_, key) => {
  if (!(key in english)) throw new Error(`index.html names ${key}, which en.json lacks`);
  return escape(english[key]);
});
writeFileSync(path.join(outDir, 'index.html'), page);
