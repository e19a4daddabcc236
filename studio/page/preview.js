// The live preview: packs the frames as a saver, decodes their pictures with the browser and
// runs the core's display window on the canvas with the four user settings.
'use strict';

const kScreens = {
  '1024x768': { screenW: 1024, screenH: 768, clientW: 1024, clientH: 768, preview: false },
  '1920x1080': { screenW: 1920, screenH: 1080, clientW: 1920, clientH: 1080, preview: false },
  // The Display Properties preview: a 152 x 112 host on a 1024 x 768 screen.
  'preview': { screenW: 1024, screenH: 768, clientW: 152, clientH: 112, preview: true },
};
// Decoded pictures kept for the preview, in pixels; past it, pictures are decoded smaller.
const kPicturePixelBudget = 96 * 1024 * 1024;

class Preview {
  constructor(core, canvas, status, messageBox) {
    this.core = core;
    this.canvas = canvas;
    this.status = status;
    this.messageBox = messageBox;
    this.caption = '';
    this.playing = false;
    this.generation = 0;        // each play or stop makes earlier unfinished plays stale
    this.decoded = new Map();   // content key -> { bitmap, client } for the preview
    this.backEnd = null;        // set once the module exists
  }

  events() {
    return {
      tick: () => this.core.tick(),
      caption: (text) => { this.caption = text; },
      message: (text, title) => {
        this.messageBox.hidden = false;
        this.messageBox.textContent = title + ': ' + text;
      },
      unloaded: () => { this.playing = false; this.showStatus(); },
    };
  }

  showStatus() {
    if (!this.playing) {
      this.status.textContent = 'Not playing.';
      return;
    }
    const interval = this.backEnd.interval;
    this.status.textContent = 'Playing in the window "' + this.caption + '", ' +
      this.canvas.width + ' x ' + this.canvas.height + ' pixels, timer every ' + interval + ' ms.';
  }

  // Each frame's picture, decoded once per key and size class; frames the browser cannot
  // decode stay absent, and the core's loader then takes its error exit, as the player would.
  async decodePictures(frames, screen) {
    const pixels = frames.reduce((sum, f) => sum + f.width * f.height, 0);
    const shrink = pixels > kPicturePixelBudget;
    const client = shrink ? screen.clientW + 'x' + screen.clientH : 'full';
    this.backEnd.forgetPictures();
    const wanted = new Map();
    for (const f of frames) {
      if (!f.decodable || wanted.has(f.key)) continue;
      let entry = this.decoded.get(f.key);
      if (!entry || entry.client !== client) {
        const options = {};
        if (shrink && (f.width > screen.clientW || f.height > screen.clientH)) {
          const scale = Math.min(screen.clientW / f.width, screen.clientH / f.height);
          options.resizeWidth = Math.max(1, Math.round(f.width * scale));
          options.resizeHeight = Math.max(1, Math.round(f.height * scale));
          options.resizeQuality = 'high';
        }
        try {
          entry = { client, bitmap: await createImageBitmap(new Blob([f.bytes], { type: 'image/jpeg' }), options) };
        } catch (e) {
          continue;
        }
      }
      wanted.set(f.key, entry);
      // The size the picture has for the core is the JPEG's own, as the player's decoder gives.
      this.backEnd.offerPicture(f.key, f.width, f.height, entry.bitmap);
    }
    for (const [key, entry] of this.decoded) if (!wanted.has(key)) entry.bitmap.close();
    this.decoded = wanted;
  }

  // The canvas takes the chosen screen's size (and so its proportions on the page) at once.
  useScreen(screenName) {
    const screen = kScreens[screenName] || kScreens['1024x768'];
    this.canvas.width = screen.clientW;
    this.canvas.height = screen.clientH;
    this.backEnd.clearWindow();
    return screen;
  }

  async play(frames, options, settings, screenName) {
    this.stop();
    const generation = ++this.generation;
    this.messageBox.hidden = true;
    const screen = this.useScreen(screenName);
    if (frames.length === 0) return;
    await this.decodePictures(frames, screen);
    if (generation !== this.generation) return;  // a later play or stop came meanwhile
    this.core.pack(frames.map((f) => f.bytes), 64, options.holdTicks, options.hideCredit);
    this.playing = true;
    this.core.show(screen, settings);
    this.showStatus();
  }

  stop() {
    ++this.generation;
    if (this.playing) this.core.stop();
    this.playing = false;
    this.showStatus();
  }
}
