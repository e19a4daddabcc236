// What the page says to the author: results spoken through the live region, and the banner
// at the top.
import { $ } from './elements.js';

// Speaks a result through the live region; the same words are shown where they belong.
export function announce(text) {
  const region = $('announcer');
  region.textContent = '';
  // A new node after a pause, so that the same words twice are spoken twice.
  if (text) setTimeout(() => { region.textContent = text; }, 50);
}

// The banner at the top: an error, or with kind 'info' a result.
export function notice(text, kind) {
  const box = $('notice');
  $('notice-text').textContent = text;
  box.className = kind || '';
  box.hidden = !text;
  announce(text);
}
