#!/usr/bin/env node
// Builds the 100 built-in pictures (assets/pictures/NN.gif), their manifest, the
// resource file that embeds them and the contact sheet from the Fluent Emoji Flat icon set plus the hand-drawn SVGs
// in assets/pictures/own/, and renders the windows' 16-colour icons from
// assets/icons/*.svg. It is run by hand; see README.md beside this file.
//
// Every picture goes through the same steps so that the set looks uniform:
// the SVG is rendered large on a transparent canvas, trimmed to the drawing,
// scaled to fit the inner square and centred on white. Trimming matters because
// the icons come with different amounts of padding, and without it some
// subjects would look noticeably smaller than others.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const SIZE = 198;          // The game shows the pictures at this size.
const INNER = 178;         // Leaves a 10 px white margin so subjects never touch the cell edge.
const RENDER = 800;        // Rendered large first so that scaling down gives clean edges.

const repo = path.resolve(__dirname, '..', '..');
const outDir = path.join(repo, 'assets', 'pictures');
const ownDir = path.join(outDir, 'own');
const iconDir = path.join(repo, 'assets', 'icons');

// Colour swaps that turn the set's pink tulip red or yellow, so that a bunch has more than one colour.
const RED = { '#f70a8d': '#f8312f', '#ff6dc6': '#ff8687' };
const YELLOW = { '#f70a8d': '#ffb02e', '#ff6dc6': '#fcd53f' };

// Each entry is one picture, in index order. `icon` names an icon of the set,
// `own` means assets/pictures/own/NN.svg, and `layers` puts several pieces
// together on a 100 × 100 canvas (x, y, w, h give the box a piece is fitted into).
const PICTURES = [
  { subject: 'swan', icon: 'swan' },
  { subject: 'tulips', layers: [
    { icon: 'tulip', x: 0, y: 24, w: 58, h: 76, rotate: -12, recolor: RED },
    { icon: 'tulip', x: 42, y: 24, w: 58, h: 76, rotate: 12, recolor: YELLOW },
    { icon: 'tulip', x: 21, y: 0, w: 58, h: 84 },
  ] },
  { subject: 'football', icon: 'soccer-ball' },
  { subject: 'carrots', layers: [
    { icon: 'carrot', x: 0, y: 10, w: 80, h: 80 },
    { icon: 'carrot', x: 20, y: 15, w: 80, h: 80, rotate: 20 },
  ] },
  { subject: 'rooster', icon: 'rooster' },
  { subject: 'goldfish bowl', own: true },
  { subject: 'key', icon: 'old-key' },
  { subject: 'wristwatch', icon: 'watch' },
  { subject: 'umbrella', icon: 'umbrella' },
  { subject: 'daruma doll', own: true },
  { subject: 'frog', icon: 'frog' },
  { subject: 'sailing boat', icon: 'sailboat' },
  { subject: 'horse', icon: 'horse' },
  { subject: '100-yen coin', own: true },
  { subject: 'camera', icon: 'camera' },
  { subject: 'grapes', icon: 'grapes' },
  { subject: 'cat', icon: 'cat' },
  { subject: 'white radish', own: true },
  { subject: 'apple', icon: 'red-apple' },
  { subject: 'cherries', icon: 'cherries' },
  { subject: 'treasure ship', own: true },
  { subject: 'bus', icon: 'bus' },
  { subject: 'book', icon: 'open-book' },
  { subject: 'dragonfly', own: true },
  { subject: 'green peppers', layers: [
    { icon: 'bell-pepper', x: 0, y: 10, w: 70, h: 80, rotate: -10 },
    { icon: 'bell-pepper', x: 30, y: 10, w: 70, h: 80, rotate: 10 },
  ] },
  { subject: 'tomato', icon: 'tomato' },
  { subject: 'aubergines', layers: [
    { icon: 'eggplant', x: 30, y: 0, w: 70, h: 70 },
    { icon: 'eggplant', x: 0, y: 30, w: 70, h: 70 },
  ] },
  { subject: 'slice of watermelon', icon: 'watermelon' },
  { subject: 'diamond (card suit)', icon: 'diamond-suit' },
  { subject: 'heart (card suit)', icon: 'heart-suit' },
  { subject: 'spade (card suit)', icon: 'spade-suit' },
  { subject: 'club (card suit)', icon: 'club-suit' },
  { subject: 'pumpkin', own: true },
  { subject: 'baseball glove and ball', layers: [
    { own: '33.svg', x: 0, y: 0, w: 100, h: 100 },
    { icon: 'baseball', x: 30, y: 40, w: 40, h: 40 },
  ] },
  { subject: 'shrine gate', icon: 'shinto-shrine' },
  { subject: 'spectacles', icon: 'glasses' },
  { subject: 'bicycle', icon: 'bicycle' },
  { subject: 'aeroplane', icon: 'airplane' },
  { subject: 'train', icon: 'train' },
  { subject: 'skewered dumplings', icon: 'dango' },
  { subject: 'fish on a grill', own: true },
  { subject: 'chair', icon: 'chair' },
  { subject: 'kettle', own: true },
  { subject: 'ball of wool with knitting needles', icon: 'yarn' },
  { subject: 'cooking pot', own: true },
  { subject: 'hammer', icon: 'hammer' },
  { subject: 'scissors', icon: 'scissors' },
  { subject: 'batteries', layers: [
    { icon: 'battery', x: 0, y: 5, w: 60, h: 90 },
    { icon: 'battery', x: 40, y: 5, w: 60, h: 90 },
  ] },
  { subject: 'swallow', own: true },
  { subject: 'elephant', icon: 'elephant' },
  { subject: 'penguin', icon: 'penguin' },
  { subject: 'cap', icon: 'billed-cap' },
  { subject: 'bouquet', icon: 'bouquet' },
  { subject: 'swaddled baby', own: true },
  { subject: 'binoculars', own: true },
  { subject: 'koala', icon: 'koala' },
  { subject: 'mug of beer', icon: 'beer-mug' },
  { subject: 'bananas', icon: 'banana' },
  { subject: 'New Year rice cakes', own: true },
  { subject: 'tortoise', icon: 'turtle' },
  { subject: 'globe', icon: 'globe-showing-asia-australia' },
  { subject: 'laptop computer', icon: 'laptop' },
  { subject: 'pencil', icon: 'pencil' },
  { subject: 'lipstick', icon: 'lipstick' },
  { subject: 'die', icon: 'game-die' },
  { subject: 'pocket calculator', own: true },
  { subject: 'morning glory', own: true },
  { subject: 'birthday cake', icon: 'birthday-cake' },
  { subject: 'chestnuts', icon: 'chestnut' },
  { subject: 'rice ball', icon: 'rice-ball' },
  { subject: 'kitchen knife', icon: 'kitchen-knife' },
  { subject: 'balloons', layers: [
    { icon: 'balloon', x: 0, y: 12, w: 62, h: 84, rotate: -14, recolor: { '#f8312f': '#00a6ed', '#ca0b4a': '#0084ce', '#ff8687': '#8fdcff' } },
    { icon: 'balloon', x: 38, y: 12, w: 62, h: 84, rotate: 14, recolor: { '#f8312f': '#fcd53f', '#ca0b4a': '#f1a11e', '#ff8687': '#fff478' } },
    { icon: 'balloon', x: 19, y: 0, w: 62, h: 92 },
  ] },
  { subject: 'shogi piece', own: true },
  { subject: 'go board', own: true },
  { subject: 'sunflower', icon: 'sunflower' },
  { subject: 'soft ice cream', icon: 'soft-ice-cream' },
  { subject: 'monkey', icon: 'monkey' },
  { subject: 'lion', icon: 'lion' },
  { subject: 'sea lion with a ball', layers: [
    { icon: 'seal', x: 0, y: 28, w: 100, h: 72 },
    { own: '78-ball.svg', x: 16, y: 22, w: 28, h: 28 },
  ] },
  { subject: 'grand piano', own: true },
  { subject: 'violin', icon: 'violin' },
  { subject: 'French horn', own: true },
  { subject: 'dog', icon: 'dog' },
  { subject: 'butterfly', icon: 'butterfly' },
  { subject: 'leather shoes', icon: 'mans-shoe' },
  { subject: 'mobile phone', icon: 'mobile-phone' },
  { subject: 'kokeshi dolls', own: true },
  { subject: 'rake', own: true },
  { subject: 'torch', icon: 'flashlight' },
  { subject: 'cactus', icon: 'cactus' },
  { subject: 'cup of coffee', icon: 'hot-beverage' },
  { subject: 'kite', icon: 'kite' },
  { subject: 'red long-nosed mask', icon: 'goblin' },
  { subject: 'chest of drawers', own: true },
  { subject: 'rhinoceros beetle', own: true },
  { subject: 'school satchel', icon: 'backpack' },
  { subject: 'T-shirt', icon: 't-shirt' },
  { subject: 'snowman', icon: 'snowman-without-snow' },
  { subject: 'panda', icon: 'panda' },
  { subject: 'scarecrow', own: true },
];

function pad2(i) { return String(i).padStart(2, '0'); }

function loadIconSet() {
  // Resolved through NODE_PATH so that the icon package can live outside the repository.
  return require('@iconify-json/fluent-emoji-flat/icons.json');
}

// Returns { body, width, height } for an icon, following aliases the way Iconify does.
function iconData(set, name) {
  let flip = { h: false, v: false };
  let current = name;
  for (let depth = 0; depth < 8; depth++) {
    if (set.icons[current]) {
      const icon = set.icons[current];
      let body = icon.body;
      const width = icon.width || set.width || 16;
      const height = icon.height || set.height || 16;
      if (flip.h || flip.v) {
        const sx = flip.h ? -1 : 1, sy = flip.v ? -1 : 1;
        const tx = flip.h ? width : 0, ty = flip.v ? height : 0;
        body = `<g transform="translate(${tx} ${ty}) scale(${sx} ${sy})">${body}</g>`;
      }
      return { body, width, height };
    }
    const alias = set.aliases && set.aliases[current];
    if (!alias) break;
    if (alias.hFlip) flip.h = !flip.h;
    if (alias.vFlip) flip.v = !flip.v;
    current = alias.parent;
  }
  throw new Error(`icon not found in the set: ${name}`);
}

// Reads a hand-drawn SVG and returns its inner markup and view box size.
function ownData(file) {
  const text = fs.readFileSync(file, 'utf8');
  const open = text.match(/<svg\b[^>]*>/);
  if (!open) throw new Error(`${file}: no <svg> element`);
  const vb = open[0].match(/viewBox="\s*([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)[\s,]+([-\d.]+)\s*"/);
  if (!vb) throw new Error(`${file}: the <svg> element needs a viewBox`);
  const inner = text.slice(open.index + open[0].length, text.lastIndexOf('</svg>'));
  const [x, y, w, h] = vb.slice(1).map(Number);
  return { body: `<g transform="translate(${-x} ${-y})">${inner}</g>`, width: w, height: h };
}

// Icon bodies may define ids for gradients; two copies of one icon in a
// composition must not share them, or the second copy would paint with the first's.
function uniqueIds(body, prefix) {
  return body
    .replace(/\bid="([^"]+)"/g, `id="${prefix}$1"`)
    .replace(/url\(#([^)]+)\)/g, `url(#${prefix}$1)`)
    .replace(/href="#([^"]+)"/g, `href="#${prefix}$1"`);
}

function pieceSvg(set, piece, index) {
  if (piece.icon) return iconData(set, piece.icon);
  const file = typeof piece.own === 'string' ? piece.own : `${pad2(index)}.svg`;
  return ownData(path.join(ownDir, file));
}

function recolored(body, swaps) {
  if (!swaps) return body;
  return body.replace(/(fill|stroke)="(#[0-9a-fA-F]{3,6})"/g,
    (all, attr, colour) => `${attr}="${swaps[colour.toLowerCase()] || colour}"`);
}

function placed(part, layer, prefix) {
  const scale = Math.min(layer.w / part.width, layer.h / part.height);
  const dx = layer.x + (layer.w - part.width * scale) / 2;
  const dy = layer.y + (layer.h - part.height * scale) / 2;
  const cx = part.width / 2, cy = part.height / 2;
  const turn = layer.rotate ? ` rotate(${layer.rotate} ${cx} ${cy})` : '';
  return `<g transform="translate(${dx} ${dy}) scale(${scale})${turn}">${uniqueIds(recolored(part.body, layer.recolor), prefix)}</g>`;
}

// The SVG of picture `index`, on a transparent background.
function pictureSvg(set, entry, index) {
  let part;
  if (entry.layers) {
    const body = entry.layers
      .map((layer, n) => placed(pieceSvg(set, layer, index), layer, `p${n}-`))
      .join('');
    part = { body, width: 100, height: 100 };
  } else {
    part = pieceSvg(set, entry, index);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `width="${RENDER}" height="${RENDER}" viewBox="0 0 ${part.width} ${part.height}">${part.body}</svg>`;
}

function run(cmd, args) {
  execFileSync(cmd, args, { stdio: ['ignore', 'ignore', 'inherit'] });
}

function render(set, entry, index, work) {
  const svg = path.join(work, `${pad2(index)}.svg`);
  const big = path.join(work, `${pad2(index)}.png`);
  const gif = path.join(outDir, `${pad2(index)}.gif`);
  fs.writeFileSync(svg, pictureSvg(set, entry, index));
  run('rsvg-convert', ['-w', String(RENDER), '-h', String(RENDER), '-o', big, svg]);
  // +dither keeps the flat colour areas clean; the default dithering would
  // sprinkle noise over them when the GIF palette is chosen.
  run('convert', [big, '-trim', '+repage',
    '-filter', 'Lanczos', '-resize', `${INNER}x${INNER}`,
    '-background', 'white', '-gravity', 'center', '-extent', `${SIZE}x${SIZE}`,
    '-alpha', 'remove', '-alpha', 'off',
    '+dither', '-colors', '256', gif]);
}

function writeManifest() {
  const lines = ['index\tfile\tsubject'];
  PICTURES.forEach((entry, i) => lines.push(`${i}\t${pad2(i)}.gif\t${entry.subject}`));
  fs.writeFileSync(path.join(outDir, 'manifest.tsv'), lines.join('\n') + '\n');
}

// The program embeds the pictures as Qt resources, reachable as ":/pictures/NN.gif".
function writeQrc() {
  const lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/pictures">'];
  PICTURES.forEach((entry, i) => lines.push(`    <file alias="${pad2(i)}.gif">pictures/${pad2(i)}.gif</file>`));
  lines.push('  </qresource>', '</RCC>');
  fs.writeFileSync(path.join(repo, 'assets', 'pictures.qrc'), lines.join('\n') + '\n');
}

function contactSheet(work) {
  const args = [];
  PICTURES.forEach((entry, i) => {
    args.push('-label', `${pad2(i)} ${entry.subject}`, path.join(outDir, `${pad2(i)}.gif`));
  });
  const sheet = path.join(outDir, 'contact-sheet.png');
  // Date chunks are left out so that regenerating unchanged pictures leaves the file unchanged.
  run('montage', [...args,
    '-font', 'DejaVu-Sans', '-pointsize', '11',
    '-tile', '10x', '-geometry', '140x140+6+6', '-background', 'white', '-depth', '8',
    '-define', 'png:exclude-chunks=date,time', '+set', 'date:create', '+set', 'date:modify',
    sheet]);
}

// The windows' icons are 32 × 32 with at most 16 colours, as small window icons
// traditionally are; the desktop entry gets a full-colour 256 × 256 one.
// Letting the quantiser pick 16 colours by area merged the small coloured marks
// into their neighbours, and mapping onto the SVG's own colours alone turned
// the smoothed edges into stray specks of unrelated colours. So the palette is
// the SVG's colours plus the half-way mixes that the edges actually use most,
// 16 entries in all with the transparent one.
function mix(a, b) {
  const n = (hex, i) => parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16);
  return '#' + [0, 1, 2].map((i) => Math.round((n(a, i) + n(b, i)) / 2).toString(16).padStart(2, '0')).join('');
}

function remapOnto(image, colours, palette, out, extra = []) {
  run('convert', [...colours.map((c) => `xc:${c}`), '+append', palette]);
  // The palette has no transparency, so the icon's (all or nothing) alpha is put back afterwards.
  run('convert', [image, '-alpha', 'off', '+dither', '-remap', palette,
    '(', image, '-alpha', 'extract', '-threshold', '50%', ')',
    '-alpha', 'off', '-compose', 'CopyOpacity', '-composite',
    '-define', 'png:exclude-chunks=date,time', ...extra, out]);
}

function colourUse(image) {
  const text = execFileSync('convert', [image, '-alpha', 'off', '-format', '%c', 'histogram:info:-'], { encoding: 'utf8' });
  const use = new Map();
  for (const m of text.matchAll(/^\s*(\d+):.*?(#[0-9A-Fa-f]{6})/gm)) use.set(m[2].toLowerCase(), Number(m[1]));
  return use;
}

function makeIcons(work) {
  for (const name of ['main', 'results']) {
    const svg = path.join(iconDir, `${name}.svg`);
    const out = path.join(iconDir, `${name}-32.png`);
    const smooth = path.join(work, `${name}-smooth.png`);
    const trial = path.join(work, `${name}-trial.png`);
    const palette = path.join(work, `${name}-palette.png`);
    const own = [...new Set(fs.readFileSync(svg, 'utf8').match(/#[0-9a-fA-F]{6}\b/g).map((c) => c.toLowerCase()))];
    if (own.length > 15) throw new Error(`${svg} uses ${own.length} colours, at most 15 fit beside transparency`);
    run('rsvg-convert', ['-w', '32', '-h', '32', '-o', smooth, svg]);
    const mixes = [];
    own.forEach((a, i) => own.slice(i + 1).forEach((b) => mixes.push(mix(a, b))));
    remapOnto(smooth, [...own, ...mixes], palette, trial);
    const use = colourUse(trial);
    const best = [...new Set(mixes)].filter((c) => !own.includes(c) && use.has(c))
      .sort((a, b) => use.get(b) - use.get(a))
      .slice(0, 15 - own.length);
    remapOnto(smooth, [...own, ...best], palette, `PNG8:${out}`, ['-define', 'png:bit-depth=4']);
  }
}

function main() {
  if (PICTURES.length !== 100) throw new Error(`expected 100 pictures, the table has ${PICTURES.length}`);
  const only = process.argv.slice(2).map(Number);
  const set = loadIconSet();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pictures-'));
  try {
    PICTURES.forEach((entry, i) => {
      if (only.length && !only.includes(i)) return;
      render(set, entry, i, work);
    });
    writeManifest();
    writeQrc();
    contactSheet(work);
    makeIcons(work);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main();
