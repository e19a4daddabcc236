// The author's show in Chromium: the Show options, the preview drawing what the players draw,
// and the show record in the saver.
import { authorShowTests } from './author-show-steps.mjs';

authorShowTests('chromium');
