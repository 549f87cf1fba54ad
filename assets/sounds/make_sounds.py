#!/usr/bin/env python3
"""Writes the game's sound effects next to this script (python3 standard library only).

win.wav: the win screen's fanfare: a quick rising C major arpeggio (C5 E5 G5 C6), then
the full chord ringing out under a sparkle of high notes (E6 G6 C7 E7), soft sine tones
with a quick attack and an exponential decay, 44.1 kHz 16-bit mono.
tutorial.wav: the tutorial's congratulation, a short "ta-da": two quick notes (G4, C5)
and a ringing C major chord (C5 E5 G5 C6), the same voice and format.
The output is the same on every run, so the committed file can be regenerated.
"""

import math
import os
import struct
import wave

RATE = 44100
PEAK = 0.7  # of full scale: loud enough to notice, far from clipping
WIN_PEAK = 0.85  # the win fanfare is heard over the music, still without clipping


def tone(freq, seconds, attack=0.008, decay=0.28):
    """A sine with a touch of its octave, a linear attack and an exponential tail."""
    samples = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        voice = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)
        samples.append(envelope * voice)
    return samples


def finish(mix, peak=PEAK):
    """A short fade at the very end, so the file stops on silence, not a click; then
    the whole scaled to the peak level."""
    fade = int(0.05 * RATE)
    for i in range(fade):
        mix[-1 - i] *= i / fade
    loudest = max(abs(s) for s in mix)
    return [s * peak / loudest for s in mix]


def chime():
    total = 2.4
    mix = [0.0] * int(total * RATE)
    # (start in seconds, frequency, decay, level)
    notes = [(n * 0.09, f, 0.18, 0.8) for n, f in enumerate((523.25, 659.25, 783.99, 1046.50))]
    notes += [(0.40, f, 0.70, 1.0) for f in (261.63, 523.25, 659.25, 783.99, 1046.50)]
    notes += [(0.46 + n * 0.07, f, 0.16, 0.45)
              for n, f in enumerate((1318.51, 1567.98, 2093.00, 2637.02))]
    for start_s, freq, decay, level in notes:
        start = int(start_s * RATE)
        for i, s in enumerate(tone(freq, total - start_s, decay=decay)):
            if start + i < len(mix):
                mix[start + i] += level * s
    return finish(mix, WIN_PEAK)


def tada():
    total = 1.6
    mix = [0.0] * int(total * RATE)
    # (start in seconds, frequency, decay): the pick-up notes, then the chord together.
    notes = [(0.0, 392.00, 0.10), (0.12, 523.25, 0.10)]
    notes += [(0.26, f, 0.45) for f in (523.25, 659.25, 783.99, 1046.50)]
    for start_s, freq, decay in notes:
        start = int(start_s * RATE)
        for i, s in enumerate(tone(freq, total - start_s, decay=decay)):
            if start + i < len(mix):
                mix[start + i] += s
    return finish(mix)


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "win.wav"), chime())
    write(os.path.join(here, "tutorial.wav"), tada())


if __name__ == "__main__":
    main()
