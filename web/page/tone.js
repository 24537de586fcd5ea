// The PC speaker through Web Audio: a square wave at the program's pitch,
// and the bell.

const kVolume = 0.15;
const kBellHertz = 800;
const kBellSeconds = 0.2;

let audio = null;
let refused = false;
let tone = null;

// The sound is a nicety: where the browser has no Web Audio or refuses
// it (some privacy settings), the page goes on without it, silent.
function context() {
  if (!audio && !refused) {
    try {
      audio = new AudioContext();
    } catch {
      refused = true;
    }
  }
  return audio;
}

// Browsers let a page sound only after a key or a click.
function start() {
  if (context() && audio.state === "suspended") {
    audio.resume().catch(() => {});
  }
}

function square(hertz) {
  if (!context()) {
    return null;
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
  const oscillator = square(kBellHertz);
  if (oscillator) {
    oscillator.stop(audio.currentTime + kBellSeconds);
  }
}

export { start, on, off, bell };

