// Undo and redo in Firefox ESR, whose keys and text fields are not Chromium's.
import { after, before, test } from 'node:test';
import { closeWork, openWork } from './fixtures.mjs';
import { textFieldsKeepTheirUndo, undoAndRedoEachChange, undoFitAndOpenedSaver } from './undo-steps.mjs';

let work, studio, page;

before(async () => {
  ({ work, studio, page } = await openWork('firefox-undo', 'firefox'));
});

after(() => closeWork({ work, studio }));

test('a move, a sort, a duration and Remove all are spoken, undone and redone by keys and buttons', async () => {
  await undoAndRedoEachChange(page, work);
});

test('Ctrl+Z in a text or number field undoes its text, not the frames', async () => {
  await textFieldsKeepTheirUndo(page, work);
});

test('fitting to a screen and taking in an opened saver are undone and redone', async () => {
  await undoFitAndOpenedSaver(page, work);
});
