// What the author sees in Chromium: the action bar in view with 300 frames and frame buttons of
// at least 24 px, the clip's pictures at its start and end, an opened saver's thumbnails.
import { seenTests } from './seen-steps.mjs';

seenTests('chromium');
