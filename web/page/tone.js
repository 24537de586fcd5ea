// The PC speaker through Web Audio: a square wave at the program's pitch,
// and the bell.
"use strict";

const PageTone = (() => {
  const kVolume = 0.15;
  const kBellHertz = 800;
  const kBellSeconds = 0.2;

  let audio = null;
  let tone = null;

  // Browsers let a page sound only after a key or a click.
  function start() {
    if (!audio) {
      audio = new AudioContext();
    }
    if (audio.state === "suspended") {
      audio.resume();
    }
  }

  function square(hertz) {
    if (!audio) {
      audio = new AudioContext();
    }
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hertz;
    gain.gain.value = kVolume;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start();
    return oscillator;
  }

  function on(hertz) {
    off();
    tone = square(hertz);
  }

  function off() {
    if (tone) {
      tone.stop();
      tone = null;
    }
  }

  function bell() {
    square(kBellHertz).stop(audio.currentTime + kBellSeconds);
  }

  return { start, on, off, bell };
})();
