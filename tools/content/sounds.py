"""Synthesised music and effects: 16-bit mono PCM WAV at 22050 Hz.

Small additive instruments (a soft bell, a plucked bass, a brushed drum) play short
scores; music loops are whole bars long so they loop without a seam.
"""

import glob
import math
import os
import random
import struct
import wave

import catalogue as C

RATE = 22050


def _note(name):
    """'C5', 'F#4', ... to Hz."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    n = names[pitch] + 12 * (octave + 1)
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Track:
    def __init__(self, seconds):
        self.buf = [0.0] * int(seconds * RATE)

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        n = len(self.buf)
        for k, v in enumerate(samples):
            j = i0 + k
            if j >= n:
                j -= n  # wrap: loops stay seamless when a tail crosses the end
            self.buf[j] += v * gain


def bell(freq, dur, bright=0.4):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t * 200) * math.exp(-3.2 * t / dur)
        v = math.sin(2 * math.pi * freq * t) + bright * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-6 * t)
        v += 0.15 * math.sin(2 * math.pi * 3 * freq * t) * math.exp(-9 * t)
        out.append(v * env)
    return out


def pluck(freq, dur):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t * 300) * math.exp(-5.0 * t)
        phase = (freq * t) % 1.0
        v = (2 * phase - 1) * 0.4 + math.sin(2 * math.pi * freq * t)
        out.append(v * env * 0.6)
    return out


def pad(freq, dur):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t * 4) * min(1.0, (dur - t) * 4)
        v = math.sin(2 * math.pi * freq * t) + 0.5 * math.sin(2 * math.pi * freq * 1.003 * t)
        out.append(v * env * 0.3)
    return out


def noise(dur, decay, seed, tone=0.0):
    rnd = random.Random(seed)
    n = int(dur * RATE)
    out = []
    prev = 0.0
    for i in range(n):
        t = i / RATE
        x = rnd.uniform(-1, 1)
        prev = prev + (x - prev) * (0.35 if tone == 0 else tone)
        out.append(prev * math.exp(-decay * t))
    return out


def kick(dur=0.25):
    out = []
    for i in range(int(dur * RATE)):
        t = i / RATE
        f = 110 * math.exp(-18 * t) + 45
        out.append(math.sin(2 * math.pi * f * t) * math.exp(-9 * t))
    return out


def write_wav(path, samples, peak=0.8):
    m = max(1e-6, max(abs(v) for v in samples))
    k = peak / m
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * k)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


# --- scores -----------------------------------------------------------------------------


def theme():
    """'Casual Theme #5': a bouncy loop in F major, 4 bars x 2 at 112 bpm (about 17 s)."""
    beat = 60.0 / 112
    bars = 8
    tr = Track(bars * 4 * beat)
    chords = [("F3", "A3", "C4"), ("D3", "F3", "A3"), ("A#2", "D3", "F3"), ("C3", "E3", "G3")]
    roots = ["F2", "D2", "A#1", "C2"]
    melody = [
        ["C5", "A4", "F4", "A4", "C5", "D5", "C5", None], ["A4", "F4", "D4", "F4", "A4", "G4", "F4", None],
        ["D5", "C5", "A#4", "A4", "G4", "A4", "A#4", None], ["C5", "G4", "E4", "G4", "C5", None, "E5", None],
        ["F5", "E5", "C5", "A4", "C5", "D5", "C5", "A4"], ["A4", "F4", "A4", "C5", "D5", None, "A4", None],
        ["A#4", "D5", "F5", "D5", "C5", "A#4", "A4", "G4"], ["E4", "G4", "C5", "E5", "F5", None, None, None],
    ]
    for b in range(bars):
        t0 = b * 4 * beat
        for k, n in enumerate(chords[b % 4]):
            tr.add(t0, pad(_note(n), 4 * beat), 0.35)
        for q in range(4):
            tr.add(t0 + q * beat, pluck(_note(roots[b % 4]) * (2 if q % 2 else 1), beat * 0.9), 0.5)
            tr.add(t0 + q * beat, kick() if q % 2 == 0 else noise(0.12, 30, b * 4 + q), 0.5 if q % 2 == 0 else 0.25)
            tr.add(t0 + q * beat + beat / 2, noise(0.05, 60, 100 + b * 4 + q, tone=0.9), 0.12)
        for e, n in enumerate(melody[b]):
            if n:
                tr.add(t0 + e * beat / 2, bell(_note(n), beat * 1.4), 0.55)
    return tr.buf


def _loop(bpm, chords, roots, melody, swing_hat=0.12):
    """Bars of pad chords, a plucked bass on the beat, kick and snare, and a bell melody
    in eighths; the track is whole bars long, so it loops without a seam."""
    beat = 60.0 / bpm
    bars = len(melody)
    tr = Track(bars * 4 * beat)
    for b in range(bars):
        t0 = b * 4 * beat
        for n in chords[b % len(chords)]:
            tr.add(t0, pad(_note(n), 4 * beat), 0.35)
        for q in range(4):
            tr.add(t0 + q * beat, pluck(_note(roots[b % len(roots)]) * (2 if q % 2 else 1), beat * 0.9), 0.5)
            tr.add(t0 + q * beat, kick() if q % 2 == 0 else noise(0.12, 30, 300 + b * 4 + q), 0.5 if q % 2 == 0 else 0.25)
            tr.add(t0 + q * beat + beat / 2, noise(0.05, 60, 400 + b * 4 + q, tone=0.9), swing_hat)
        for e, n in enumerate(melody[b]):
            if n:
                tr.add(t0 + e * beat / 2, bell(_note(n), beat * 1.2), 0.55)
    return tr.buf


def contest_theme():
    """'Contest Theme': a brisk runway loop in A minor, 8 bars at 128 bpm (15 s)."""
    chords = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C3", "E3", "G3"), ("G3", "B3", "D4")]
    roots = ["A1", "F1", "C2", "G1"]
    melody = [
        ["E5", None, "A5", "E5", "C5", "E5", "A5", None], ["F5", "E5", "C5", "A4", "C5", None, "F5", None],
        ["G5", "E5", "C5", "E5", "G5", None, "C6", None], ["B5", "G5", "D5", "G5", "B5", "A5", "G5", None],
        ["A5", None, "E5", "A5", "C6", "B5", "A5", None], ["F5", "A5", "C6", "A5", "F5", None, "E5", None],
        ["E5", "G5", "C6", "G5", "E5", "D5", "C5", None], ["D5", "G5", "B5", "D6", "B5", None, None, None],
    ]
    return _loop(128, chords, roots, melody, 0.16)


def town_theme():
    """'Town Theme': an easy stroll in G major, 8 bars at 96 bpm (20 s)."""
    chords = [("G3", "B3", "D4"), ("E3", "G3", "B3"), ("C3", "E3", "G3"), ("D3", "F#3", "A3")]
    roots = ["G1", "E1", "C2", "D2"]
    melody = [
        ["D5", "B4", "G4", "B4", "D5", None, "G5", None], ["E5", None, "B4", None, "G4", "B4", "E5", None],
        ["C5", "E5", "G5", "E5", "C5", None, "E5", None], ["D5", "F#5", "A5", None, "F#5", "D5", None, None],
        ["G5", None, "D5", "B4", "D5", "G5", "B5", None], ["B5", "G5", "E5", None, "G5", None, "B4", None],
        ["C5", None, "E5", "G5", "C6", None, "G5", None], ["A5", "F#5", "D5", "A4", "D5", None, None, None],
    ]
    return _loop(96, chords, roots, melody, 0.08)


def sting():
    """'DM-CGS-01': the title's rising chime."""
    tr = Track(2.6)
    for k, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        tr.add(k * 0.11, bell(_note(n), 1.8, 0.6), 0.6)
    for n in ("C4", "G4", "E5"):
        tr.add(0.55, pad(_note(n), 2.0), 0.4)
    tr.buf[-200:] = [v * (1 - i / 200) for i, v in enumerate(tr.buf[-200:])]
    return tr.buf


def battle(n):
    """Five short fanfare cues for the contest, each its own little motif."""
    motifs = {
        1: ["G4", "C5", "E5", "G5"], 2: ["A4", "C#5", "E5", "A5"], 3: ["E5", "D5", "E5", "B5"],
        4: ["C5", "G4", "C5", "F5", "A5"], 5: ["D5", "F#5", "A5", "D6"],
    }[n]
    step = 0.12
    tr = Track(step * len(motifs) + 1.2)
    for k, note in enumerate(motifs):
        tr.add(k * step, bell(_note(note), 0.9, 0.7), 0.6)
        tr.add(k * step, pluck(_note(note) / 2, 0.3), 0.3)
    tr.add(0.0, kick(0.3), 0.5)
    tr.add(step * (len(motifs) - 1), noise(0.6, 5, n, tone=0.6), 0.2)
    return tr.buf


def effect(name):
    if name == "Button":
        return bell(_note("A5"), 0.12, 0.2)
    if name == "Tab":
        return bell(_note("E5"), 0.1, 0.1)
    if name == "Equip":
        tr = Track(0.35)
        tr.add(0, bell(_note("C6"), 0.3), 0.6)
        tr.add(0.06, bell(_note("G6"), 0.25), 0.4)
        return tr.buf
    if name == "Purchase":
        tr = Track(0.8)
        for k, n in enumerate(["E6", "G6", "C7"]):
            tr.add(k * 0.08, bell(_note(n), 0.5, 0.8), 0.5)
        return tr.buf
    if name == "Reward":
        tr = Track(1.4)
        for k, n in enumerate(["C5", "E5", "G5", "C6", "G5", "C6", "E6"]):
            tr.add(k * 0.09, bell(_note(n), 0.7, 0.5), 0.5)
        return tr.buf
    if name == "Popup":
        return bell(_note("D5"), 0.25, 0.5)
    if name == "Shutter":
        tr = Track(0.3)
        tr.add(0, noise(0.06, 40, 1, tone=0.9), 0.8)
        tr.add(0.09, noise(0.08, 30, 2, tone=0.7), 0.6)
        return tr.buf
    if name == "Vote":
        tr = Track(0.5)
        tr.add(0, bell(_note("G5"), 0.3), 0.5)
        tr.add(0.1, bell(_note("B5"), 0.35), 0.5)
        return tr.buf
    if name == "Error":
        tr = Track(0.4)
        tr.add(0, pluck(_note("E3"), 0.2), 0.6)
        tr.add(0.15, pluck(_note("C3"), 0.25), 0.6)
        return tr.buf
    return bell(440.0, 0.2)


def write_all(root):
    d = os.path.join(root, "assets", "sounds")
    os.makedirs(d, exist_ok=True)
    for f in glob.glob(os.path.join(d, "*.wav")):
        os.remove(f)
    for _i, name, _bgm, _vol in C.SOUNDS:
        if name == "Casual Theme #5":
            samples = theme()
        elif name == "Contest Theme":
            samples = contest_theme()
        elif name == "Town Theme":
            samples = town_theme()
        elif name == "DM-CGS-01":
            samples = sting()
        elif name.startswith("Battle"):
            samples = battle(int(name[-1]))
        else:
            samples = effect(name)
        write_wav(os.path.join(d, name + ".wav"), samples)
    print(f"sounds: {len(C.SOUNDS)} files")
