// The live preview: runs the core's display window on the canvas with the four user settings,
// on a saver the page holds (PageSaver), while the browser decodes the pictures at the size the
// show draws them (PreviewPictures). Stop gives the pictures back.
import { PageSaver } from '../saver/page_saver.js';
import * as PreviewMessages from './preview_messages.js';
import { allViewer, moves } from '../saver/show_choices.js';
import { kPreviewPictureBytes, PreviewPictures } from './preview_pictures.js';

const kScreens = {
  '1024x768': { screenW: 1024, screenH: 768, clientW: 1024, clientH: 768, preview: false },
  '1920x1080': { screenW: 1920, screenH: 1080, clientW: 1920, clientH: 1080, preview: false },
  // The Display Properties preview: a 152 x 112 host on a 1024 x 768 screen.
  'preview': { screenW: 1024, screenH: 768, clientW: 152, clientH: 112, preview: true },
};

export class Preview {
  constructor(core, canvas, status, messageBox, noteBox) {
    this.core = core;
    this.canvas = canvas;
    this.status = status;
    this.messageBox = messageBox;
    this.noteBox = noteBox;     // what the player does with frames larger than the screen
    this.caption = '';
    this.playing = false;       // the show runs with all its first pictures decoded
    this.starting = false;      // the show runs while its first pictures are decoded
    this.loaded = false;        // the core's display window is loaded
    this.halting = false;       // the page is ending the show itself
    this.ready = 0;             // pictures decoded of `wanted` while starting
    this.wanted = 0;
    this.generation = 0;        // each play or stop makes earlier unfinished plays stale
    this.pictureBudget = kPreviewPictureBytes;
    this.pictures = null;       // PreviewPictures, once the back end exists
    this.backEnd = null;        // set once the module exists
    this.changed = () => {};    // told when the show starts or ends
  }

  get active() { return this.playing || this.starting; }

  events() {
    return {
      tick: () => this.core.tick(),
      smoothTick: () => this.core.smoothTick(),
      caption: (text) => { this.caption = text; },
      message: (text, title) => {
        this.messageBox.hidden = false;
        this.messageBox.textContent = title + ': ' + text;
      },
      unloaded: () => {
        this.loaded = this.playing = this.starting = false;
        if (!this.halting) this.showStatus();
      },
      missing: (key, need) => { if (this.pictures) this.pictures.want(key, need); },
    };
  }

  showStatus() {
    if (this.starting) {
      this.status.textContent = 'Preparing ' + this.ready + ' of ' + this.wanted + ' pictures…';
      return;
    }
    if (!this.playing) {
      this.status.textContent = 'Not playing.';
      return;
    }
    const interval = this.backEnd.interval;
    this.status.textContent = 'Playing in the window "' + this.caption + '", ' +
      this.canvas.width + ' x ' + this.canvas.height + ' pixels, timer every ' + interval + ' ms.';
  }

  // The canvas takes the chosen screen's size (and so its proportions on the page) at once.
  useScreen(screenName) {
    const screen = kScreens[screenName] || kScreens['1024x768'];
    this.canvas.width = screen.clientW;
    this.canvas.height = screen.clientH;
    this.backEnd.clearWindow();
    return screen;
  }

  // Starts the show at once; its pictures come while it plays. Resolves once it plays with
  // every picture it needs at first, or has ended.
  async play(frames, options, settings, screenName) {
    const generation = this.halt();
    this.messageBox.hidden = true;
    this.showNote('');
    const screen = this.useScreen(screenName);
    if (frames.length === 0) {
      this.release();
      this.showStatus();
      this.changed();
      return;
    }
    // Before the show starts: its first drawing asks for its first picture.
    this.pictures = this.pictures || new PreviewPictures(this.backEnd);
    const saver = new PageSaver(this.core, frames, options);
    this.backEnd.useFile(saver);
    this.loaded = true;
    this.core.show(saver, screen, settings);
    if (!this.loaded) {  // the loader took its error exit, and its message is shown
      this.release();
      this.changed();
      return;
    }
    const geometry = this.core.geometry();
    // The author's show draws each frame in a box of its own: each is prepared at the largest
    // box the core draws it in, which serves every smaller one.
    const authored = !allViewer(options.show);
    const plan = authored ?
      this.pictures.planShow(frames, frames.map((_, i) => this.core.largestBox(i + 1)), geometry,
        moves(options.show, settings)) :
      this.pictures.plan(frames, geometry);
    // Pictures of an earlier show of the same frames at the same size are kept for this one.
    const sizes = new Map(plan.jobs.map((job) => [job.key, job.need]));
    this.backEnd.keepPieces((key, piece) => sizes.has(key) &&
      piece.drawW === sizes.get(key).drawW && piece.drawH === sizes.get(key).drawH);
    this.pictures.budget = this.pictureBudget;
    if (plan.bytes > this.pictureBudget) {
      this.fail(PreviewMessages.tooMuchMemory(plan.bytes, this.pictureBudget, plan.frames));
      return;
    }
    this.showNote(authored ? '' : PreviewMessages.largerThanScreen(geometry, settings));
    this.starting = true;
    this.ready = 0;
    this.wanted = plan.jobs.length;
    this.showStatus();
    this.changed();
    // Preparing while pictures the show needs are still to come, at first or when it asks
    // for parts of every frame that it did not need before; playing once they are all there.
    const progress = (ready, wanted) => {
      if (generation !== this.generation || !this.loaded) return;
      this.ready = ready;
      this.wanted = wanted;
      const preparing = ready < wanted;
      if (preparing !== this.starting) {
        this.starting = preparing;
        this.playing = !preparing;
        this.changed();
      }
      this.showStatus();
    };
    const failed = (what) => this.fail(PreviewMessages.failure(what, this.pictureBudget, frames));
    const ready = await this.pictures.start(plan, frames, generation, progress, failed);
    if (!ready || generation !== this.generation || !this.loaded || this.playing) return;
    this.starting = false;
    this.playing = true;
    this.showStatus();
    this.changed();
  }

  // Ends the show (its pictures stay for a show that follows at once); the new generation.
  halt() {
    ++this.generation;
    if (this.pictures) this.pictures.cancel();
    this.halting = true;  // whoever halts says what follows
    if (this.loaded) this.core.stop();
    this.halting = false;
    this.loaded = this.playing = this.starting = false;
    return this.generation;
  }

  // Gives the pictures, the decoding workers and the saver back.
  release() {
    if (this.pictures) this.pictures.release();
    this.backEnd.forgetPictures();
    this.backEnd.useFile(null);
  }

  // The preview cannot go on: says why where its messages go.
  fail(text) {
    this.halt();
    this.release();
    this.messageBox.hidden = false;
    this.messageBox.textContent = text;
    this.showStatus();
    this.changed();
  }

  showNote(text) {
    if (!this.noteBox) return;
    this.noteBox.textContent = text;
    this.noteBox.hidden = !text;
  }

  get note() { return this.noteBox && !this.noteBox.hidden ? this.noteBox.textContent : ''; }

  stop() {
    this.halt();
    this.release();
    this.showNote('');
    this.showStatus();
  }
}
