// The author's show in Firefox ESR, whose canvas, timers and workers are its own.
import { authorShowTests } from './author-show-steps.mjs';

authorShowTests('firefox');
