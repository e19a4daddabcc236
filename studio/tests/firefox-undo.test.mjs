// Undo and redo in Firefox ESR, whose keys and text fields are not Chromium's.
import { undoTests } from './undo-steps.mjs';

undoTests('firefox');
