// The preview with photos of real detail in Chromium: "Preparing n of N" while its workers
// decode them, then a frame a tick; Stop and Remove all end the workers; Play full screen.
import { previewPaceTests } from './preview-pace-checks.mjs';

previewPaceTests('chromium');
