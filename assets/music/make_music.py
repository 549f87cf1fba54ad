#!/usr/bin/env python3
"""Writes the background-music tracks next to this script as Ogg Vorbis files.

Each track is written out below as notes (chords, a bass line and a melody) and
synthesised here: soft detuned sine pads, a round sine bass, a bell-like lead and,
in some tracks, a quiet plucked arpeggio, all through a gentle echo. 44.1 kHz mono,
encoded with oggenc (Debian package vorbis-tools). The synthesis uses only the
Python standard library and no randomness, so every run writes the same audio.

    python3 assets/music/make_music.py            all tracks
    python3 assets/music/make_music.py NAME ...   only these (e.g. still_water)
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PEAK = 0.5  # of full scale: background music sits well below the sound effects
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def frequency(name):
    """'A4' = 440 Hz; sharps with '#', flats with 'b' ('Bb3')."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse_line(text):
    """'E5 1 G5 .5 r 2' -> [(frequency or None, beats), ...]"""
    parts = text.split()
    return [(None if n == "r" else frequency(n), float(b)) for n, b in zip(parts[0::2], parts[1::2])]


class Mix:
    def __init__(self, seconds):
        self.samples = [0.0] * int(seconds * RATE)

    def add(self, start, part):
        s = int(start * RATE)
        out = self.samples
        end = min(len(out), s + len(part))
        for i in range(s, end):
            out[i] += part[i - s]


def pad_voice(freq, seconds, level):
    """Two slightly detuned sines and a quiet octave: a slow swell and a long release."""
    attack, release = 1.2, 1.8
    n = int((seconds + release) * RATE)
    w1 = 2 * math.pi * freq * 1.0015 / RATE
    w2 = 2 * math.pi * freq * 0.9985 / RATE
    w3 = 2 * math.pi * freq * 2 / RATE
    hold = seconds * RATE
    out = [0.0] * n
    sin = math.sin
    for i in range(n):
        if i < attack * RATE:
            env = i / (attack * RATE)
        elif i < hold:
            env = 1.0
        else:
            env = max(0.0, 1.0 - (i - hold) / (release * RATE))
        out[i] = level * env * (sin(w1 * i) + sin(w2 * i) + 0.18 * sin(w3 * i))
    return out


def bass_voice(freq, seconds, level):
    """A round sine with a touch of its octave, plucked softly and let ring."""
    n = int((seconds + 0.4) * RATE)
    w = 2 * math.pi * freq / RATE
    decay = math.exp(-1.0 / (1.6 * RATE))
    hold = seconds * RATE
    out = [0.0] * n
    env = 1.0
    sin = math.sin
    for i in range(n):
        attack = min(1.0, i / (0.02 * RATE))
        tail = 1.0 if i < hold else max(0.0, 1.0 - (i - hold) / (0.4 * RATE))
        out[i] = level * attack * tail * env * (sin(w * i) + 0.25 * sin(2 * w * i))
        env *= decay
    return out


def bell_voice(freq, seconds, level, ring=1.1):
    """A bell-like lead: the fundamental rings, a bright third harmonic fades fast."""
    n = int((seconds + ring * 2.5) * RATE)
    w = 2 * math.pi * freq / RATE
    slow = math.exp(-1.0 / (ring * RATE))
    fast = math.exp(-1.0 / (0.18 * RATE))
    out = [0.0] * n
    a = b = 1.0
    sin = math.sin
    for i in range(n):
        attack = min(1.0, i / (0.006 * RATE))
        out[i] = level * attack * (a * sin(w * i) + 0.3 * b * sin(3 * w * i) + 0.12 * a * sin(2 * w * i))
        a *= slow
        b *= fast
    # the last few milliseconds fade to nothing, so a note never ends on a click
    fade = int(0.01 * RATE)
    for i in range(fade):
        out[-1 - i] *= i / fade
    return out


def echo(samples, delay_seconds, feedback, wet):
    d = int(delay_seconds * RATE)
    buf = samples[:]
    for i in range(d, len(buf)):
        buf[i] += feedback * buf[i - d]
    return [s + wet * (e - s) for s, e in zip(samples, buf)]


def render(track):
    beat = 60.0 / track["bpm"]
    bar = 4 * beat
    chords = [(c.split(), bars) for c, bars in track["chords"]]
    form = track["form"]
    total_bars = sum(len_bars for _, len_bars in form)
    seconds = total_bars * bar + 6.0  # room for the last notes to ring out
    mix = Mix(seconds)

    t_bar = 0
    for section, bars in form:
        # Chords and bass follow the progression through every section.
        b = 0
        while b < bars:
            for notes, chord_bars in chords:
                if b >= bars:
                    break
                start = (t_bar + b) * bar
                length = min(chord_bars, bars - b) * bar
                for n in notes[1:]:
                    mix.add(start, pad_voice(frequency(n), length, track["pad"]))
                if section != "intro":
                    root = frequency(notes[0])
                    for k in range(int(length / (2 * beat))):
                        mix.add(start + k * 2 * beat, bass_voice(root, 1.8 * beat, track["bass"]))
                    if track.get("arp") and section != "outro":
                        step = beat / 2
                        tones = [frequency(n) * 2 for n in notes[1:]]
                        order = tones + tones[-2:0:-1]
                        for k in range(int(length / step)):
                            mix.add(start + k * step, bell_voice(order[k % len(order)], step,
                                                                 track["arp"], ring=0.35))
                b += chord_bars
        # The melody of the section, if it has one.
        line = track["melody"].get(section)
        if line:
            t = t_bar * bar
            for freq, beats in parse_line(line):
                if freq:
                    mix.add(t, bell_voice(freq, beats * beat, track["lead"]))
                t += beats * beat
        t_bar += bars

    samples = echo(mix.samples, 0.75 * beat, 0.35, 0.3)
    # a slow fade in and a long fade out
    fade_in, fade_out = int(1.5 * RATE), int(5.0 * RATE)
    for i in range(fade_in):
        samples[i] *= i / fade_in
    for i in range(fade_out):
        samples[-1 - i] *= i / fade_out
    loudest = max(abs(s) for s in samples)
    return [s * PEAK / loudest for s in samples]


# The tracks, in the package's order. Chords: the bass note first, then the pad's
# notes; each lasts the given number of bars and the progression repeats. Melodies:
# note and length in beats, "r" a rest; each fills its section's bars.
TRACKS = [
    {
        "name": "morning_garden",
        "title": "Morning Garden",
        "bpm": 72,
        "pad": 0.05, "bass": 0.16, "lead": 0.22, "arp": 0.0,
        "chords": [("C2 E3 G3 B3", 2), ("A1 C3 E3 G3", 2), ("F1 A3 C4 E4", 2), ("G1 B2 D3 A3", 2)],
        "form": [("intro", 2), ("A", 16), ("B", 16), ("A", 16), ("outro", 2)],
        "melody": {
            "A": "E5 2 G5 1 A5 1 G5 3 r 1 E5 1 D5 1 C5 2 D5 3 r 1 "
                 "A4 2 C5 1 E5 1 D5 2 C5 2 B4 3 r 1 D5 2 r 2 "
                 "E5 2 G5 1 A5 1 C6 3 r 1 B5 1 A5 1 G5 2 E5 3 r 1 "
                 "F5 2 E5 1 D5 1 C5 3 r 1 D5 4 r 4",
            "B": "A5 3 G5 1 E5 2 C5 2 D5 3 E5 1 C5 4 "
                 "C6 3 B5 1 A5 2 E5 2 D5 4 r 4 "
                 "A5 3 G5 1 E5 2 G5 2 A5 2 B5 2 C6 4 "
                 "A5 2 G5 2 F5 2 E5 2 D5 4 G4 4",
        },
    },
    {
        "name": "still_water",
        "title": "Still Water",
        "bpm": 60,
        "pad": 0.055, "bass": 0.15, "lead": 0.2, "arp": 0.0,
        "chords": [("D2 F#3 A3 C#4 E4", 2), ("B1 D3 F#3 A3", 2), ("G1 B2 D3 F#3 A3", 2),
                   ("A1 D3 E3 G3", 1), ("A1 C#3 E3 G3", 1)],
        "form": [("intro", 2), ("A", 16), ("B", 16), ("A2", 16)],
        "melody": {
            "A": "F#5 3 E5 1 D5 2 A4 2 B4 3 A4 1 F#4 4 "
                 "G4 2 B4 2 D5 2 F#5 2 E5 6 r 2 "
                 "F#5 3 A5 1 B5 2 A5 2 F#5 3 E5 1 D5 4 "
                 "B4 2 D5 2 E5 2 D5 1 C#5 1 D5 8",
            "B": "A5 4 F#5 2 E5 2 D5 4 B4 4 "
                 "D5 4 E5 2 F#5 2 E5 8 "
                 "A5 4 B5 2 A5 2 F#5 4 D5 4 "
                 "G5 2 F#5 2 E5 2 C#5 2 E5 8",
            "A2": "F#5 3 E5 1 D5 2 A4 2 B4 3 A4 1 F#4 4 "
                  "G4 2 B4 2 D5 2 F#5 2 E5 6 r 2 "
                  "F#5 3 A5 1 B5 2 A5 2 F#5 3 E5 1 D5 4 "
                  "B4 2 A4 2 E5 4 D5 8",
        },
    },
    {
        "name": "paper_lanterns",
        "title": "Paper Lanterns",
        "bpm": 80,
        "pad": 0.035, "bass": 0.15, "lead": 0.19, "arp": 0.045,
        "chords": [("F1 A3 C4 E4", 2), ("D2 F3 A3 C4", 2), ("Bb1 D3 F3 A3", 2), ("C2 E3 G3 Bb3", 2)],
        "form": [("intro", 2), ("A", 16), ("B", 16), ("A", 16), ("outro", 2)],
        "melody": {
            "A": "C5 1 D5 1 F5 2 G5 2 A5 2 G5 3 F5 1 D5 4 "
                 "F5 1 G5 1 A5 2 C6 2 A5 2 G5 4 r 4 "
                 "A5 1 G5 1 F5 2 D5 2 F5 2 G5 3 A5 1 F5 4 "
                 "D5 2 C5 2 D5 2 F5 2 F5 8",
            "B": "A5 2 C6 2 D6 4 C6 2 A5 2 G5 4 "
                 "F5 2 G5 2 A5 2 D5 2 C5 8 "
                 "A5 2 C6 2 D6 4 F6 2 D6 2 C6 4 "
                 "A5 2 G5 2 F5 2 E5 2 F5 8",
        },
    },
]


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    if not shutil.which("oggenc"):
        sys.exit("make_music.py: oggenc is missing (Debian package vorbis-tools)")
    here = os.path.dirname(os.path.abspath(__file__))
    wanted = set(sys.argv[1:])
    with tempfile.TemporaryDirectory() as work:
        for track in TRACKS:
            if wanted and track["name"] not in wanted:
                continue
            samples = render(track)
            wav = os.path.join(work, track["name"] + ".wav")
            write_wav(wav, samples)
            out = os.path.join(here, track["name"] + ".ogg")
            # A fixed serial number keeps the output the same on every run.
            subprocess.run(["oggenc", "--quiet", "-q", "1", "--serial", "1",
                            "-t", track["title"], "-a", "Tinfold", "-o", out, wav], check=True)
            print(f"{out}: {len(samples) / RATE:.1f} s")


if __name__ == "__main__":
    main()
