// Decoding, scaling and encoding pictures off the main thread: a 12 MP photo takes the
// browser a few hundred ms to decode, scale and encode, which on the main thread would stop
// the page from answering. The page opens from disk as one file, so the worker's script is
// the text of pictureJob below, given to it as a Blob URL. Where no worker can start, the
// same function runs on the page itself.
import { JpegEncoding } from './jpeg_encoding.js';

// One job, in the worker or on the page: self-contained but for `jpeg`, JpegEncoding (in the
// worker, an object of its encode method's text), as its text becomes the worker's.
//   { op: 'encode', bytes, type, size, fit, fitIfTooLarge, maxSide, quality }: the picture
//     decoded (turned as its EXIF says), scaled to exactly `size` (the part `box` says of it,
//     placed as `box` says, when given), or down to fit `fit`
//     ({ width, height }), or down to fit `fitIfTooLarge` when a side is over `maxSide`, on a
//     black ground, encoded as a JPEG at `quality` (1..100): { bytes, width, height, fitted }
//     (fitted: by `fitIfTooLarge`); a picture whose sides would still exceed `maxSide` is
//     not encoded: { tooLarge: { width, height } }, its size as decoded.
//   { op: 'thumb', bytes, width, height }: the picture decoded at that size: { bitmap }.
async function pictureJob(job, jpeg) {
  const blob = new Blob([job.bytes], { type: job.type });
  if (job.op === 'thumb') {
    return { bitmap: await createImageBitmap(blob, { resizeWidth: job.width, resizeHeight: job.height, resizeQuality: 'medium' }) };
  }
  const decoded = await createImageBitmap(blob);
  try {
    let width = decoded.width, height = decoded.height;
    const tooLarge = width > job.maxSide || height > job.maxSide;
    const fit = job.fit || (tooLarge ? job.fitIfTooLarge : null);
    if (job.size) {
      ({ width, height } = job.size);
    } else if (fit) {
      const scale = Math.min(1, fit.width / width, fit.height / height);
      width = Math.max(1, Math.round(width * scale));
      height = Math.max(1, Math.round(height * scale));
    }
    if (width > job.maxSide || height > job.maxSide) return { tooLarge: { width: decoded.width, height: decoded.height } };
    if (job.box) return { bytes: await jpeg.encode(decoded, width, height, job.quality, job.box), width, height };
    const scaled = width === decoded.width && height === decoded.height ? decoded :
      await createImageBitmap(decoded, { resizeWidth: width, resizeHeight: height, resizeQuality: 'high' });
    try {
      const bytes = await jpeg.encode(scaled, width, height, job.quality);
      return { bytes, width, height, fitted: tooLarge && !job.size && !job.fit };
    } finally {
      if (scaled !== decoded) scaled.close();
    }
  } finally {
    decoded.close();
  }
}

function workerScript() {
  // The quality is always given, so encode's default (the page's constant) is never read here.
  return 'const pictureJob = ' + pictureJob.toString() + ';\n' +
    'const jpeg = { ' + JpegEncoding.encode.toString() + ' };\n' +
    'self.onmessage = async ({ data: { id, job } }) => {\n' +
    '  try {\n' +
    '    const result = await pictureJob(job, jpeg);\n' +
    '    self.postMessage({ id, result }, [result.bytes ? result.bytes.buffer : result.bitmap].filter(Boolean));\n' +
    '  } catch (e) {\n' +
    '    self.postMessage({ id, error: String(e && e.message || e) });\n' +
    '  }\n' +
    '};\n';
}

let worker = null, failed = false, nextId = 1;
const waiting = new Map();

function start() {
  if (worker || failed) return worker;
  try {
    const url = URL.createObjectURL(new Blob([workerScript()], { type: 'text/javascript' }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = ({ data }) => {
      const call = waiting.get(data.id);
      waiting.delete(data.id);
      if (data.error !== undefined) call.reject(new Error(data.error));
      else call.resolve(data.result);
    };
    // A worker that cannot run at all (a browser that refuses its script): the jobs waiting
    // and those to come run on the page.
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      worker = null;
      failed = true;
      for (const call of waiting.values()) pictureJob(call.job, JpegEncoding).then(call.resolve, call.reject);
      waiting.clear();
    };
  } catch (e) {
    failed = true;
  }
  return worker;
}

// The job done in the worker: the bytes are copied for it, so the caller keeps its own. The
// copy of a photo takes tens of ms: it starts a task of its own, not the end of the caller's
// (which has just read the same bytes into the core).
async function run(job) {
  if (!start()) return pictureJob(job, JpegEncoding);
  await new Promise((resolve) => setTimeout(resolve, 0));
  const id = nextId++;
  const sent = { ...job, bytes: job.bytes.slice() };
  return new Promise((resolve, reject) => {
    waiting.set(id, { job, resolve, reject });
    worker.postMessage({ id, job: sent }, [sent.bytes.buffer]);
  });
}

// { bytes, width, height } of the picture encoded as a JPEG, or { tooLarge: { width, height } }.
export function encode(bytes, type, { size = null, box = null, fit = null, fitIfTooLarge = null, maxSide, quality }) {
  return run({ op: 'encode', bytes, type, size, box, fit, fitIfTooLarge, maxSide, quality });
}
// The picture decoded at width x height, as an ImageBitmap.
export async function thumbnail(bytes, type, width, height) {
  return (await run({ op: 'thumb', bytes, type, width, height })).bitmap;
}
