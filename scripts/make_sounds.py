#!/usr/bin/env python3
"""Synthesises the house game's sounds and writes them as WAV files under assets/sounds/.

    scripts/make_sounds.py            # (re)writes every sound
    scripts/make_sounds.py swipe pop  # only the sounds whose names contain one of the words

Everything is made from a few simple pieces (sine and triangle tones, white noise, a one-pole
filter, attack/decay envelopes) with a fixed random seed, so the files come out the same on every
run and anyone can change a recipe below and regenerate, or drop in a recorded file of the same
name instead. Only the standard library is used (wave, math, random, struct).

Files: 22050 Hz, mono, 16-bit PCM. Effects peak at about -3 dB; the music loop sits lower so the
effects stay clear over it. The music loop is seamless: the tails of the notes at its end are
folded back onto its start.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
TAU = 2.0 * math.pi


# ---- building blocks ---------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(n, attack, decay_rate, release=0.0):
    """Fast attack (seconds), then exponential decay (per second), optional linear release at the end."""
    a = max(1, int(attack * RATE))
    r = int(release * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = (i / a) if i < a else math.exp(-decay_rate * (t - attack))
        if r and i > n - r:
            v *= (n - i) / r
        out.append(v)
    return out


def tone(freq, seconds, wave_shape="sine", attack=0.005, decay=6.0, release=0.02, sweep=None, vibrato=0.0):
    """A tone whose frequency may glide to `sweep` Hz (exponentially) over its length."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq * (sweep / freq) ** t if sweep else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 6.0 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_shape == "sine":
            s = math.sin(TAU * p)
        elif wave_shape == "triangle":
            s = 4.0 * abs(p - 0.5) - 1.0
        elif wave_shape == "square":
            s = 1.0 if p < 0.5 else -1.0
        else:
            raise ValueError(wave_shape)
        out.append(s * env[i])
    return out


def noise(seconds, rng, attack=0.003, decay=10.0, release=0.01):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release)
    return [(rng.random() * 2.0 - 1.0) * env[i] for i in range(n)]


def lowpass(samples, cutoff_start, cutoff_end=None):
    """One-pole low-pass; the cutoff may glide linearly over the sound."""
    cutoff_end = cutoff_end or cutoff_start
    out, y = [], 0.0
    n = max(1, len(samples))
    for i, x in enumerate(samples):
        c = cutoff_start + (cutoff_end - cutoff_start) * i / n
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def mix(*parts):
    """Sums (offset_seconds, samples, gain) parts into one buffer."""
    length = max(int(off * RATE) + len(s) for off, s, _ in parts)
    out = [0.0] * length
    for off, s, gain in parts:
        start = int(off * RATE)
        for i, v in enumerate(s):
            out[start + i] += v * gain
    return out


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def fade_edges(samples, seconds=0.004):
    """Removes clicks at the very start and end."""
    n = min(len(samples) // 2, int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


def write_wav(name, samples):
    os.makedirs(OUT_DIR, exist_ok=True)
    path = os.path.join(OUT_DIR, name + ".wav")
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{os.path.relpath(path)}: {len(samples) / RATE:.2f} s")


EFFECT_PEAK = 0.7


# ---- the effects ---------------------------------------------------------------------------------

def swipe(rng):
    # A whoosh: noise through a filter that opens and closes.
    n = noise(0.28, rng, attack=0.06, decay=9.0, release=0.05)
    rising = lowpass(n, 400.0, 3200.0)
    return highpass(rising, 250.0)


def cradle_slide(rng):
    # A tray rolling on rails: a low rumble with small regular ticks, fading out.
    rumble = lowpass(noise(0.8, rng, attack=0.03, decay=2.5, release=0.15), 180.0)
    ticks = [(0.05 + i * 0.09, lowpass(noise(0.02, rng, decay=80.0), 1500.0), 0.35 * (1.0 - i / 9)) for i in range(8)]
    hum = tone(70.0, 0.8, "triangle", attack=0.03, decay=2.5, release=0.15)
    return mix((0.0, rumble, 2.2), (0.0, hum, 0.25), *ticks)


def stumble(rng):
    # A knock, then the tray springing back: a short wobbling boing.
    knock = mix((0.0, lowpass(noise(0.08, rng, decay=45.0), 900.0), 1.0),
                (0.0, tone(110.0, 0.12, "sine", decay=30.0, sweep=60.0), 0.9))
    boing = tone(260.0, 0.35, "sine", attack=0.01, decay=8.0, sweep=180.0, vibrato=0.06)
    return mix((0.0, knock, 1.0), (0.03, boing, 0.45))


def collect(rng):
    # Bright two-note ding as a cradle reaches the truck.
    a = tone(note_hz("E6"), 0.25, "sine", decay=14.0)
    b = tone(note_hz("B6"), 0.35, "sine", decay=10.0)
    shimmer = tone(note_hz("E7"), 0.3, "sine", decay=16.0)
    return mix((0.0, a, 0.8), (0.07, b, 0.8), (0.07, shimmer, 0.2))


def box_shake(rng):
    # Cardboard rattling: a few uneven bursts of dull noise.
    parts = []
    t = 0.0
    for i in range(6):
        burst = lowpass(noise(0.05, rng, attack=0.002, decay=60.0), 700.0 + 300.0 * rng.random())
        parts.append((t, burst, 1.0 - 0.1 * i))
        t += 0.06 + 0.03 * rng.random()
    return mix(*parts)


def lid_pop(rng):
    # A cork-like pop: a click and a quick upward squeak.
    click = highpass(noise(0.015, rng, decay=200.0), 1200.0)
    squeak = tone(380.0, 0.12, "sine", attack=0.002, decay=22.0, sweep=1200.0)
    return mix((0.0, click, 0.8), (0.005, squeak, 1.0))


def pickup(rng):
    # A soft rising bloop as a product is lifted.
    return tone(300.0, 0.16, "sine", attack=0.01, decay=14.0, sweep=620.0)


def drop_valid(rng):
    # Put down on the floor: a soft thud with a little wooden knock.
    thud = lowpass(noise(0.09, rng, decay=40.0), 260.0)
    body = tone(140.0, 0.16, "sine", attack=0.002, decay=24.0, sweep=95.0)
    knock = tone(520.0, 0.06, "triangle", attack=0.001, decay=60.0)
    return mix((0.0, thud, 1.4), (0.0, body, 0.8), (0.004, knock, 0.25))


def drop_invalid(rng):
    # Not here: a dull two-tone bonk going down.
    a = tone(220.0, 0.14, "square", decay=16.0)
    b = tone(165.0, 0.22, "square", decay=12.0)
    return lowpass(mix((0.0, a, 0.7), (0.12, b, 0.7)), 1400.0)


def room_filled(rng):
    # A product counts: a quick rising arpeggio.
    notes = ["C5", "E5", "G5", "C6"]
    parts = [(i * 0.065, tone(note_hz(n), 0.35, "sine", decay=7.0), 0.7) for i, n in enumerate(notes)]
    parts.append((0.2, tone(note_hz("C7"), 0.3, "sine", decay=12.0), 0.12))
    return mix(*parts)


def level_win(rng):
    # Fanfare: three rising notes, then a held major chord with a little shimmer.
    lead = [("G4", 0.0), ("C5", 0.14), ("E5", 0.28)]
    parts = [(t, tone(note_hz(n), 0.22, "triangle", decay=6.0), 0.6) for n, t in lead]
    for n in ["C5", "E5", "G5", "C6"]:
        parts.append((0.42, tone(note_hz(n), 1.3, "triangle", attack=0.02, decay=2.2, release=0.2, vibrato=0.004), 0.35))
    sparkle = [(0.42 + 0.05 * i, tone(note_hz(n), 0.25, "sine", decay=14.0), 0.15)
               for i, n in enumerate(["C7", "G6", "E7", "C7"])]
    return mix(*parts, *sparkle)


def button_tap(rng):
    # A short, soft click.
    body = tone(900.0, 0.05, "sine", attack=0.001, decay=70.0, sweep=600.0)
    tick = highpass(noise(0.01, rng, decay=300.0), 2000.0)
    return mix((0.0, body, 1.0), (0.0, tick, 0.3))


# ---- the music loop ----------------------------------------------------------------------------

def music_main(rng):
    """Eight bars at 112 beats a minute in C major (C - G - Am - F, twice), seamless."""
    bpm = 112.0
    beat = 60.0 / bpm
    bars = 8
    loop = int(bars * 4 * beat * RATE)
    out = [0.0] * (loop + int(2.0 * RATE))
    chords = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]),
              ("A2", ["C4", "E4", "A4"]), ("F2", ["C4", "F4", "A4"])]

    def add(start_seconds, samples, gain):
        s = int(start_seconds * RATE)
        for i, v in enumerate(samples):
            out[s + i] += v * gain

    melody = ["E5", "G5", "E5", "D5", "D5", "B4", "G4", "B4", "C5", "E5", "A5", "G5", "F5", "A5", "C6", "A5"]
    for bar in range(bars):
        bass, triad = chords[bar % 4]
        t0 = bar * 4 * beat
        # Bass on beats one and three.
        for b in (0, 2):
            add(t0 + b * beat, tone(note_hz(bass), beat * 1.8, "triangle", attack=0.01, decay=2.0, release=0.1), 0.5)
        # Plucked arpeggio in eighths.
        for e in range(8):
            n = triad[[0, 1, 2, 1][e % 4]]
            add(t0 + e * beat / 2, tone(note_hz(n), beat * 0.9, "sine", attack=0.004, decay=5.0, release=0.05), 0.22)
        # A simple tune on the second half of the loop.
        if bar >= 4:
            for q in range(4):
                n = melody[(bar - 4) * 4 + q]
                add(t0 + q * beat, tone(note_hz(n), beat * 0.95, "triangle", attack=0.01, decay=3.0, release=0.06,
                                        vibrato=0.003), 0.2)
        # Soft shaker on the off-beats.
        for e in range(8):
            if e % 2 == 1:
                add(t0 + e * beat / 2, highpass(noise(0.05, rng, decay=60.0), 3000.0), 0.12)
    # Seamless loop: what rings on past the end comes back in at the start.
    for i in range(loop, len(out)):
        out[i - loop] += out[i]
    return out[:loop]


SOUNDS = {
    "swipe": (swipe, EFFECT_PEAK),
    "cradle_slide": (cradle_slide, 0.55),
    "stumble": (stumble, EFFECT_PEAK),
    "collect": (collect, EFFECT_PEAK),
    "box_shake": (box_shake, 0.5),
    "lid_pop": (lid_pop, EFFECT_PEAK),
    "pickup": (pickup, 0.6),
    "drop_valid": (drop_valid, EFFECT_PEAK),
    "drop_invalid": (drop_invalid, 0.6),
    "room_filled": (room_filled, EFFECT_PEAK),
    "level_win": (level_win, EFFECT_PEAK),
    "button_tap": (button_tap, 0.5),
    "music_main": (music_main, 0.35),
}


def main(words):
    for name, (recipe, peak) in SOUNDS.items():
        if words and not any(w in name for w in words):
            continue
        rng = random.Random(name)  # each sound its own fixed noise
        samples = recipe(rng)
        samples = normalise(samples, peak)
        if name != "music_main":
            samples = fade_edges(samples)
        write_wav(name, samples)


if __name__ == "__main__":
    main(sys.argv[1:])
