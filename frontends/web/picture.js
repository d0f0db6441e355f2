// The picture: display memory as the program draws it, blown up onto the canvas in the frame of
// its border colour.

import {page} from './program.js';

// The picture takes 4:3 of the space, framed by a border of 1/30 of its height on every side.
const BorderParts = 30;
const UnitsWide = 4 * BorderParts + 2 * 3;
const UnitsHigh = 3 * BorderParts + 2 * 3;

export const frame = document.getElementById('frame');
export const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const themeColor = document.querySelector('meta[name="theme-color"]');

// The picture at one canvas pixel per screen pixel; drawn blown up onto the visible canvas.
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d');
let sourceImage = null;
let hasPicture = false;

export function showPicture(rgba, width, height, border) {
  if (sourceImage === null || sourceImage.width !== width || sourceImage.height !== height) {
    source.width = width;
    source.height = height;
    sourceImage = new ImageData(width, height);
  }
  sourceImage.data.set(rgba);
  sourceContext.putImageData(sourceImage, 0, 0);
  const borderColor = '#' + border.toString(16).padStart(6, '0');
  frame.style.backgroundColor = borderColor;
  themeColor.content = borderColor;
  hasPicture = true;
  page.picturesShown += 1;
  drawPicture();
}

// The largest 4:3 picture with its border that fits the frame, centred; the canvas holds the
// picture blown up by whole factors with nearest neighbour, so that its pixels stay crisp, and
// the browser's smooth stretch to the final size only blends the seams between them.
export function drawPicture() {
  const unit = Math.min(frame.clientWidth / UnitsWide, frame.clientHeight / UnitsHigh);
  const width = unit * 4 * BorderParts;
  const height = unit * 3 * BorderParts;
  canvas.style.width = width + 'px';
  canvas.style.height = height + 'px';
  if (!hasPicture) {
    return;
  }
  const ratio = window.devicePixelRatio || 1;
  const wide = source.width * Math.max(1, Math.floor(width * ratio / source.width));
  const high = source.height * Math.max(1, Math.floor(height * ratio / source.height));
  if (canvas.width !== wide || canvas.height !== high) {
    canvas.width = wide;
    canvas.height = high;
  }
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, wide, high);
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (frame.requestFullscreen) {
    frame.requestFullscreen();
  }
}
