// Starts the page once the WebAssembly module is ready. Its bytes are written into the page;
// make-page.sh bundles this file and all it imports into the page's one script, with the
// module's glue (emscripten's output) as 'lumenweave-studio-module'.
import createStudioModule from 'lumenweave-studio-module';
import { CanvasBackEnd } from '../../platform/wasm/canvas_back_end.js';
import { notice } from './common/announcements.js';
import { $ } from './common/elements.js';
import * as ExifOrientation from './converting/exif_orientation.js';
import * as PictureFrameCount from './converting/picture_frame_count.js';
import * as PlayerMemory from './saver/player_memory.js';
import { Studio } from './shell/studio.js';

const text = $('studio-wasm').textContent.trim();
const binary = atob(text);
const wasmBinary = new Uint8Array(binary.length);
for (let i = 0; i < binary.length; i++) wasmBinary[i] = binary.charCodeAt(i);
createStudioModule({
  wasmBinary,
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
}).then((module) => {
  const studio = new Studio(module, (events) => {
    // The canvas back end's imports (canvas_library.js) reach it through the module.
    module.canvasBackEnd = new CanvasBackEnd($('display'), events);
    return module.canvasBackEnd;
  });
  // The page's one global, on purpose: the browser tests and the benchmark drive the page
  // through it, and check these helpers of it directly.
  studio.helpers = { ExifOrientation, PictureFrameCount, PlayerMemory };
  window.studio = studio;
}).catch((e) => notice('The page could not start: ' + e));
