// Files named for what they are in Firefox ESR: SVG pictures drawn as frames at the size chosen, a
// picture larger than the player takes fitted or refused before it is encoded, JPEG XL named;
// the page's limits and tick are the core's.
import { pictureKindsTests } from './picture-kinds-steps.mjs';

pictureKindsTests('firefox');
