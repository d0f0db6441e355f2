// The Share button: a link to the field as it stands (links.js), with the screen's picture and
// the last recording as files, through the Web Share API where the browser has it (phones);
// elsewhere the link goes to the clipboard, and the status line says so.

import {lastRecordingFile, pictureFile} from './captures.js';
import {fieldText} from './clipboard.js';
import {linkTo} from './links.js';
import {canvas} from './picture.js';
import {ready} from './program.js';
import {showNotice} from './status.js';

async function share() {
  const url = linkTo(await fieldText());
  if (navigator.share) {
    const data = {title: 'VIVARIX', url};
    const files = [await pictureFile(), lastRecordingFile()].filter(file => file !== null);
    if (navigator.canShare?.({files})) {
      data.files = files;
    }
    try {
      await navigator.share(data);
    } catch (error) {
      if (error.name !== 'AbortError') { // the person chose not to share
        showNotice('not shared: ' + error.message);
      }
    }
    return;
  }
  await navigator.clipboard.writeText(url);
  showNotice('a link to the field is on the clipboard');
}

export function listenToShare() {
  document.getElementById('share').addEventListener('click', () => {
    canvas.focus();
    if (ready()) {
      share().catch(error => showNotice('not shared: ' + error.message));
    }
  });
}
