// The Undo and Redo buttons beside the frame list's own, named for what they take back or put
// back ("Undo remove all"), and their keys anywhere on the page: Ctrl+Z, Ctrl+Shift+Z and
// Ctrl+Y. A text or number field keeps those keys for its own text.
import { announce, notice } from '../common/announcements.js';
import { $ } from '../common/elements.js';
import { changeName, undoneText } from './frame_change_words.js';

// Fields whose own undo the keys belong to while they have the focus.
const kOwnTextTypes = new Set(['text', 'search', 'url', 'tel', 'email', 'password', 'number']);
function editsText(element) {
  if (!element) return false;
  if (element.isContentEditable || element.tagName === 'TEXTAREA') return true;
  return element.tagName === 'INPUT' && kOwnTextTypes.has(element.type);
}

export class UndoControls {
  constructor(list, history) {
    this.list = list;
    this.history = history;
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    document.addEventListener('keydown', (e) => this.key(e));
    history.addEventListener('change', () => this.show());
    this.show();
  }

  key(e) {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || editsText(e.target)) return;
    const key = e.key.toLowerCase();
    if (key === 'z') e.shiftKey ? this.redo() : this.undo();
    else if (key === 'y' && !e.shiftKey) this.redo();
    else return;
    e.preventDefault();
  }

  undo() { this.step('undo', 'Undid', () => this.history.undo()); }
  redo() { this.step('redo', 'Redid', () => this.history.redo()); }

  step(word, verb, take) {
    if (this.list.busy) {
      notice('Still working on the frames; ' + word + ' when it is done.');
      return;
    }
    const change = take();
    if (change) announce(undoneText(verb, change, this.list.frames.length));
  }

  show() {
    const focused = document.activeElement;
    for (const [id, step, word] of [['undo', this.history.nextUndo(), 'Undo'], ['redo', this.history.nextRedo(), 'Redo']]) {
      $(id).disabled = !step;
      $(id).textContent = step ? word + ' ' + changeName(step.change) : word;
    }
    // A button that has just done its last step hands the focus to the other one.
    if (focused && focused.disabled && (focused === $('undo') || focused === $('redo')))
      (focused === $('undo') ? $('redo') : $('undo')).focus();
  }
}
