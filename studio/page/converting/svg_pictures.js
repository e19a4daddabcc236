// SVG pictures made into frames: drawn by the browser at the size chosen, proportions kept.
// An SVG has no pixels of its own, so it is drawn to fill the screen it is meant for; its
// proportions come from its width and height, or, without them, from its viewBox.
import { JpegEncoding } from './jpeg_encoding.js';

// CSS pixels per unit of the lengths an SVG's width and height may be given in.
const units = { '': 1, px: 1, in: 96, cm: 96 / 2.54, mm: 96 / 25.4, pt: 4 / 3, pc: 16 };

function length(text) {
  const match = /^\s*([0-9]*\.?[0-9]+(?:e[+-]?\d+)?)\s*([a-z]*)\s*$/i.exec(text || '');
  if (!match || !(match[2].toLowerCase() in units)) return 0;
  return Number(match[1]) * units[match[2].toLowerCase()];
}

// The root element, with its own size (0 where it has none) and its viewBox, or null when
// the text is no SVG document.
function parse(bytes) {
  const text = new TextDecoder().decode(bytes);
  const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
  const root = doc.documentElement;
  if (!root || root.localName !== 'svg' || doc.getElementsByTagName('parsererror').length) return null;
  const box = (root.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(Number);
  const viewBox = box.length === 4 && box.every(Number.isFinite) && box[2] > 0 && box[3] > 0 ? box : null;
  return { root, width: length(root.getAttribute('width')), height: length(root.getAttribute('height')), viewBox };
}

// The picture drawn at width x height: the document given that size, with a viewBox of its
// own size where it had none, so its drawing scales with it.
function drawable(svg, width, height) {
  const { root } = svg;
  if (!svg.viewBox) root.setAttribute('viewBox', '0 0 ' + svg.width + ' ' + svg.height);
  root.setAttribute('width', String(width));
  root.setAttribute('height', String(height));
  return new XMLSerializer().serializeToString(root);
}

function load(text) {
  const url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
  const image = new Image();
  return new Promise((resolve, reject) => {
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the browser could not draw it'));
    image.src = url;
  }).finally(() => URL.revokeObjectURL(url));
}

// `box`: { width, height } the picture is drawn to fill, proportions kept; `maxSide`, the
// longest side a frame may have. { bytes, width, height } of the frame, or null when the
// browser cannot draw it.
export async function frame(bytes, box, maxSide, quality) {
  let svg;
  try {
    svg = parse(bytes);
  } catch (e) {
    return null;
  }
  if (!svg) return null;
  const aspect = svg.width > 0 && svg.height > 0 ? svg.width / svg.height :
    svg.viewBox ? svg.viewBox[2] / svg.viewBox[3] : 0;
  if (!aspect) return null;
  const fit = { width: Math.min(box.width, maxSide), height: Math.min(box.height, maxSide) };
  const scale = Math.min(fit.width / aspect, fit.height);
  const width = Math.max(1, Math.min(fit.width, Math.round(scale * aspect)));
  const height = Math.max(1, Math.min(fit.height, Math.round(scale)));
  try {
    const image = await load(drawable(svg, width, height));
    return { bytes: await JpegEncoding.encode(image, width, height, quality), width, height };
  } catch (e) {
    return null;
  }
}
