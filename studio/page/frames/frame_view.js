// The frame list on the page: one item per frame, one tab stop for the whole list. The arrow
// keys (and Home, End) choose a frame; with Shift they choose every frame from the last one
// chosen alone to there; with Alt they move the frame; Delete removes it. The mouse chooses with
// a click (with Shift, a run of frames; with Ctrl, one more or one less) and drags. Each item's
// buttons say which frame they act on.
import { FrameDurations } from '../saver/frame_durations.js';
import { kThumbHeight, kThumbWidth } from './frames.js';
import { frameTicks } from '../saver/page_saver.js';

export class FrameView {
  constructor(list, frames, focusWhenEmpty) {
    this.list = list;             // the <ol>
    this.frames = frames;         // the FrameList
    this.focusWhenEmpty = focusWhenEmpty;  // where the focus goes when the last frame goes
    this.items = new Map();       // frame id -> <li>, made once, then reordered
    // Each frame's item while the frame lives, so that one undo brings back is not made anew
    // (for 300 frames, a long task).
    this.itemOf = new WeakMap();  // frame -> <li>
    this.selectedId = null;       // the frame with the focus, always among the chosen
    this.chosenIds = new Set();   // the frames that "Show each frame for" applies to
    this.anchorId = null;         // where a run chosen with Shift starts
    this.selectionChanged = () => {};
    this.wire();
  }

  // The place of the chosen frame in the list, or -1.
  selectedIndex() { return this.frames.frames.findIndex((f) => f.id === this.selectedId); }

  // The places of the chosen frames in the list, in order.
  chosenIndices() {
    return this.frames.frames.flatMap((f, i) => (this.chosenIds.has(f.id) ? [i] : []));
  }

  // Chooses frame i (clamped) alone, or with `how` 'run' every frame from the anchor to it, or
  // with 'toggle' it as well as, or no longer with, the others; with focus, moves the keyboard
  // focus to it too.
  select(i, focus, how = 'alone') {
    const frames = this.frames.frames;
    if (frames.length === 0) {
      this.selectedId = this.anchorId = null;
      this.chosenIds.clear();
      return;
    }
    i = Math.max(0, Math.min(frames.length - 1, i));
    const id = frames[i].id;
    const anchor = frames.findIndex((f) => f.id === this.anchorId);
    if (how === 'run' && anchor >= 0) {
      this.chosenIds = new Set(frames.slice(Math.min(anchor, i), Math.max(anchor, i) + 1).map((f) => f.id));
    } else if (how === 'toggle' && !(this.chosenIds.has(id) && this.chosenIds.size === 1)) {
      if (this.chosenIds.has(id)) this.chosenIds.delete(id);
      else this.chosenIds.add(id);
      this.anchorId = id;
    } else {
      this.chosenIds = new Set([id]);
      this.anchorId = id;
    }
    // The focus stays on a chosen frame: one taken out of the choice hands it to another.
    this.selectedId = this.chosenIds.has(id) ? id : [...this.chosenIds][0];
    this.markSelection();
    if (focus) this.items.get(this.selectedId).focus();
  }

  chooseAlone(id) {
    this.selectedId = this.anchorId = id;
    this.chosenIds = new Set([id]);
  }

  markSelection() {
    this.selectionChanged();
    for (const [id, item] of this.items) {
      const current = id === this.selectedId;
      item.tabIndex = current ? 0 : -1;
      if (current) item.setAttribute('aria-current', 'true');
      else item.removeAttribute('aria-current');
      item.classList.toggle('chosen', this.chosenIds.has(id));
    }
    this.frames.frames.forEach((f, i) => { if (this.items.has(f.id)) this.label(this.items.get(f.id), f, i); });
  }

  // The arrow or the cross drawn on a frame's button: a picture of what it does, whose name,
  // set with the frame's place, says it in words. Drawn, not a character, so that no checker
  // takes it for text the name should hold.
  static icon(action) {
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 12 12');
    svg.setAttribute('width', '12');
    svg.setAttribute('height', '12');
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
    const path = svg.appendChild(document.createElementNS('http://www.w3.org/2000/svg', 'path'));
    const shapes = { earlier: 'M9 1 L2 6 L9 11 Z', later: 'M3 1 L10 6 L3 11 Z', remove: 'M2 2 L10 10 M10 2 L2 10' };
    path.setAttribute('d', shapes[action]);
    const paint = action === 'remove' ? { stroke: 'currentColor', 'stroke-width': '2', fill: 'none' } : { fill: 'currentColor' };
    for (const [name, value] of Object.entries(paint)) path.setAttribute(name, value);
    return svg;
  }

  itemFor(f) {
    const item = document.createElement('li');
    item.draggable = true;
    item.dataset.id = f.id;
    item.dataset.key = f.key;  // its picture: a frame whose bytes change gets a new item
    const thumb = document.createElement('canvas');
    thumb.width = kThumbWidth;
    thumb.height = kThumbHeight;
    thumb.setAttribute('aria-hidden', 'true');
    // Drawn to its size even where a browser ignored the size asked of the decoder.
    if (f.thumb) thumb.getContext('2d').drawImage(f.thumb, (kThumbWidth - f.thumbWidth) >> 1,
      (kThumbHeight - f.thumbHeight) >> 1, f.thumbWidth, f.thumbHeight);
    const index = document.createElement('div');
    index.className = 'index';
    const name = document.createElement('div');
    name.className = 'name';
    name.title = f.name;
    name.textContent = f.name;
    const size = document.createElement('div');
    size.textContent = f.width + ' x ' + f.height + ', ' + f.coding;
    const duration = document.createElement('div');
    duration.className = 'duration';
    item.append(thumb, index, name, size, duration);
    if (f.origin) {
      const origin = document.createElement('div');
      origin.className = 'origin';
      origin.textContent = f.origin;
      item.appendChild(origin);
    }
    if (!f.decodable) {
      const warn = document.createElement('div');
      warn.className = 'warning';
      warn.textContent = 'this browser cannot show it';
      item.appendChild(warn);
    }
    const buttons = document.createElement('div');
    buttons.className = 'frame-buttons';
    for (const action of ['earlier', 'later', 'remove']) {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;  // the list is one tab stop; its keys do what these buttons do
      b.appendChild(FrameView.icon(action));
      b.dataset.action = action;
      buttons.appendChild(b);
    }
    item.appendChild(buttons);
    return item;
  }

  // Names that carry the frame's place, renewed whenever it changes.
  label(item, f, i) {
    item.dataset.index = i;
    item.querySelector('.index').textContent = String(i + 1);
    const n = i + 1;
    const shown = FrameDurations.text(frameTicks(f));
    item.querySelector('.duration').textContent = shown;
    item.setAttribute('aria-label', 'Frame ' + n + ' of ' + this.frames.frames.length + ': ' + f.name +
      ', ' + f.width + ' x ' + f.height + ', shown for ' + shown + (f.origin ? ', ' + f.origin : '') +
      (f.decodable ? '' : ', this browser cannot show it') +
      (this.chosenIds.size > 1 && this.chosenIds.has(f.id) ? ', chosen' : ''));
    const [earlier, later, remove] = item.querySelectorAll('button');
    const names = ['Move frame ' + n + ' earlier', 'Move frame ' + n + ' later', 'Remove frame ' + n];
    for (const [b, name] of [[earlier, names[0]], [later, names[1]], [remove, names[2]]]) {
      b.setAttribute('aria-label', name);
      b.title = name;
    }
  }

  render() {
    const hadFocus = this.list.contains(document.activeElement);
    const oldIndex = Number(this.items.get(this.selectedId)?.dataset.index ?? 0);
    const present = new Set();
    const frames = this.frames.frames;
    frames.forEach((f, i) => {
      let item = this.items.get(f.id) || this.itemOf.get(f);
      if (item && item.dataset.key !== f.key) {
        item.remove();  // the frame was made anew in its place (fitted to a screen)
        item = null;
      }
      if (!item) this.itemOf.set(f, item = this.itemFor(f));
      this.items.set(f.id, item);
      present.add(f.id);
      if (this.list.children[i] !== item) this.list.insertBefore(item, this.list.children[i] || null);
    });
    for (const [id, item] of this.items) {
      if (!present.has(id)) {
        item.remove();
        this.items.delete(id);
      }
    }
    for (const id of this.chosenIds) if (!present.has(id)) this.chosenIds.delete(id);
    if (!present.has(this.selectedId)) this.select(oldIndex, false);
    this.markSelection();  // names every item for its place
    // A removed item took the focus with it: give it to the frame now chosen.
    if (hadFocus && !this.list.contains(document.activeElement))
      (this.selectedId !== null ? this.items.get(this.selectedId) : this.focusWhenEmpty).focus();
  }

  act(i, action) {
    const last = this.frames.frames.length - 1;
    const to = { earlier: i - 1, later: i + 1, first: 0, last }[action];
    if (action === 'remove') {
      this.select(i + 1 <= last ? i + 1 : i - 1, false);
      this.frames.remove(i);
    } else if (to !== undefined && to >= 0 && to <= last && to !== i) {
      this.chooseAlone(this.frames.frames[i].id);
      this.frames.move(i, to);
      this.items.get(this.selectedId).focus();
    }
  }

  wire() {
    const list = this.list;
    list.addEventListener('click', (e) => {
      const item = e.target.closest('li');
      if (!item) return;
      const i = Number(item.dataset.index);
      const button = e.target.closest('button');
      if (button) this.act(i, button.dataset.action);
      else this.select(i, true, e.shiftKey ? 'run' : e.ctrlKey || e.metaKey ? 'toggle' : 'alone');
    });
    list.addEventListener('keydown', (e) => {
      const item = e.target.closest('li');
      if (!item || e.target !== item) return;
      const i = Number(item.dataset.index);
      const steps = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };
      const ends = { Home: 'first', End: 'last' };
      const how = e.shiftKey ? 'run' : 'alone';
      if (e.key in steps) {
        if (e.altKey) this.act(i, steps[e.key] < 0 ? 'earlier' : 'later');
        else this.select(i + steps[e.key], true, how);
      } else if (e.key in ends) {
        if (e.altKey) this.act(i, ends[e.key]);
        else this.select(e.key === 'Home' ? 0 : this.frames.frames.length - 1, true, how);
      } else if (e.key === 'Delete' || e.key === 'Backspace') {
        this.act(i, 'remove');
      } else {
        return;
      }
      e.preventDefault();
    });

    let dragged = -1;
    list.addEventListener('dragstart', (e) => {
      const item = e.target.closest('li');
      if (!item) return;
      dragged = Number(item.dataset.index);
      item.classList.add('dragging');
      e.dataTransfer.effectAllowed = 'move';
      e.dataTransfer.setData('text/plain', item.dataset.id);
    });
    list.addEventListener('dragend', (e) => {
      dragged = -1;
      const item = e.target.closest('li');
      if (item) item.classList.remove('dragging');
    });
    list.addEventListener('dragover', (e) => { if (dragged >= 0) e.preventDefault(); });
    list.addEventListener('drop', (e) => {
      const item = e.target.closest('li');
      if (dragged < 0 || !item) return;
      e.preventDefault();
      e.stopPropagation();
      this.chooseAlone(this.frames.frames[dragged].id);
      this.frames.move(dragged, Number(item.dataset.index));
    });
  }
}
