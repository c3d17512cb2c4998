// The home-screen icons as PNG pictures (icon-192.png, icon-512.png): the same island as
// icon.svg — sea, sun, sand and a palm — drawn shape by shape, since no rasteriser is at hand.
//   node tools/web/icons.mjs FOLDER
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const colour = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
// Each shape says whether a point of the 512-unit square lies in it.
const shapes = [
  [colour('#1d3b4a'), () => true],
  [colour('#f2c46d'), (x, y) => (x - 340) ** 2 + (y - 170) ** 2 < 70 ** 2],
  [colour('#2f6f86'), (x, y) => y > 330],
  [colour('#e8cf94'), (x, y) => ((x - 230) / 150) ** 2 + ((y - 345) / 38) ** 2 < 1],
  [colour('#7a5534'), (x, y) => y > 180 && y < 342 && Math.abs(x - (262 - (y - 180) * 0.12)) < 6],
  [colour('#4f8a3c'), (x, y) => [[190, 172, 70, 16, 0.25], [318, 165, 66, 15, -0.3], [212, 148, 52, 13, 0.75],
                                 [300, 145, 50, 13, -0.7]].some(([cx, cy, a, b, t]) => {
    const dx = x - cx, dy = y - cy, u = dx * Math.cos(t) + dy * Math.sin(t), v = -dx * Math.sin(t) + dy * Math.cos(t);
    return (u / a) ** 2 + (v / b) ** 2 < 1;
  })],
];

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

function png(size) {
  const raw = Buffer.alloc(size * (size * 3 + 1));
  for (let py = 0; py < size; py++) {
    raw[py * (size * 3 + 1)] = 0;
    for (let px = 0; px < size; px++) {
      // Four samples a pixel, for smooth edges.
      const sum = [0, 0, 0];
      for (const [ox, oy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        const x = ((px + ox) * 512) / size, y = ((py + oy) * 512) / size;
        let c = shapes[0][0];
        for (const [fill, inside] of shapes) if (inside(x, y)) c = fill;
        for (let i = 0; i < 3; i++) sum[i] += c[i] / 4;
      }
      sum.forEach((v, i) => (raw[py * (size * 3 + 1) + 1 + px * 3 + i] = Math.round(v)));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const folder = process.argv[2] ?? '.';
for (const size of [192, 512]) writeFileSync(`${folder}/icon-${size}.png`, png(size));
