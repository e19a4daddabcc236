// Play full screen: the preview's canvas takes the whole screen (the Fullscreen API) and the
// show plays there. As the saver ends on the user's input, a key or a click ends it (Escape
// the browser takes itself to leave full screen, which ends it as well), and the show stops.
export class FullScreenPlay {
  constructor(element, play, stop) {
    this.element = element;
    this.play = play;   // starts the show; a promise
    this.stop = stop;   // stops it
    this.on = false;
    this.ended = () => this.end();
    this.changed = () => { if (document.fullscreenElement !== this.element) this.end(); };
  }

  // Called in the click's own handler: the browser grants full screen only there.
  async start() {
    if (this.on) return;
    try {
      await this.element.requestFullscreen({ navigationUI: 'hide' });
    } catch (e) {
      throw new Error('the browser did not give the preview the whole screen (' + (e && e.message ? e.message : e) + ')');
    }
    // Listened to from now, after the key or click that asked has been handled.
    this.on = true;
    document.addEventListener('keydown', this.ended, true);
    document.addEventListener('fullscreenchange', this.changed);
    this.element.addEventListener('click', this.ended);
    await this.play();
  }

  end() {
    if (!this.on) return;
    this.on = false;
    document.removeEventListener('keydown', this.ended, true);
    document.removeEventListener('fullscreenchange', this.changed);
    this.element.removeEventListener('click', this.ended);
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    this.stop();
  }
}
