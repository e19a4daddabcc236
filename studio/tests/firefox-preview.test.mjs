// The preview with photos of real detail in Firefox ESR, whose workers, decoders and Fullscreen
// API are its own: "Preparing n of N", then a frame a tick; Stop and Remove all end the
// workers; Play full screen.
import { previewPaceTests } from './preview-pace-checks.mjs';

previewPaceTests('firefox');
