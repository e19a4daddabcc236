// Files named for what they are in Firefox ESR: SVG pictures drawn as frames at the size chosen, a
// picture larger than the player takes fitted or refused before it is encoded, JPEG XL named;
// the page's limits and tick are the core's.
import { after, before, test } from 'node:test';
import { closeWork, openWork } from './fixtures.mjs';
import { jpegXlIsNamed, largerThanThePlayerTakes, limitsComeFromTheCore, svgPicturesBecomeFrames } from './picture-kinds-steps.mjs';

let work, studio, page;

before(async () => {
  ({ work, studio, page } = await openWork('picture-kinds', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('the page\'s limits, speed range and tick are the core\'s', () => limitsComeFromTheCore({ page }));
test('SVG pictures become frames of the size chosen; one the browser cannot draw is named', () => svgPicturesBecomeFrames({ page, work }));
test('a picture wider than the player takes is refused before it is encoded, or fitted to the screen chosen', () =>
  largerThanThePlayerTakes({ page, work }));
test('JPEG XL files are named as such', () => jpegXlIsNamed({ page, work }));
