// The PC speaker as Web Audio: a square wave at the program's frequency.

let audio = null; // opened at the first key: browsers allow sound only after one
let oscillator = null;

export function openAudio() {
  if (audio === null && window.AudioContext) {
    audio = new AudioContext();
    audio.suspend();
  }
}

export function tone(freqHz) {
  if (audio === null) {
    return;
  }
  if (oscillator !== null) {
    oscillator.stop();
    oscillator.disconnect();
    oscillator = null;
  }
  if (freqHz === 0) {
    audio.suspend(); // a silent speaker costs nothing
    return;
  }
  oscillator = audio.createOscillator();
  oscillator.type = 'square';
  oscillator.frequency.value = freqHz;
  const gain = audio.createGain();
  gain.gain.value = 0.09;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start();
  audio.resume();
}
