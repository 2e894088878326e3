#!/usr/bin/env python3
"""Writes a text score as a Standard MIDI File for FluidSynth to play.

    score.py SCORE OUT.mid              a score file (see docs/sounds.md for the language)
    score.py --inline TEXT OUT.mid      one part on one line: "program 12 tempo 120 : C6:1/4 F6:1"
    score.py --only PART SCORE OUT.mid  only that part of the score, to judge its level

It prints what the baker needs to know about the render, one `key value` a line: `channels`, `tempo`, `bar`
(beats in the bar the game counts), `loop` (1 for a seamless loop), `start` and `seconds` (where to start keeping
the render and how much of it: for a loop, its middle pass) and `finish` (SoX effects for the render).

Only the standard library is used, and the same score always gives the same bytes: the humanising jitter comes
from the score's own seed.
"""

import random
import re
import sys
from pathlib import Path
from dataclasses import dataclass, field
from fractions import Fraction

# FluidSynth's player keeps time in milliseconds, so notes are placed on a clock of half milliseconds whatever the
# score's tempo: a file tempo of 120 at 1000 ticks a beat. Then every pass of a loop starts on the same sample.
TICKS_PER_BEAT = 1000
FILE_TEMPO_US = 500_000
TICKS_PER_SECOND = TICKS_PER_BEAT * 1_000_000 // FILE_TEMPO_US
BEND_STEPS_PER_BEAT = 48  # Pitch-bend messages a beat while a note glides.
DRUM_CHANNEL = 9
DRUM_BANK = 128
ACCENT = 20  # Velocity added by `!`.
GHOST = -28  # Velocity added by `?`.
STACCATO_GATE = 0.45
LOOP_PASSES = 3  # A loop is played three times and the middle pass kept, so that both its edges hear the others.

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# General MIDI percussion by the names the scores use.
DRUMS = {
    "kick": 36, "kick2": 35, "stick": 37, "snare": 38, "tap": 38, "slap": 39, "clap": 39, "swirl": 40,
    "snare2": 40, "tomlo": 41, "hat": 42, "tommid": 45, "pedal": 44, "ohat": 46, "tomhi": 48, "crash": 49,
    "ride": 51, "bell": 53, "tamb": 54, "splash": 55, "cowbell": 56, "vibraslap": 58, "bongohi": 60,
    "bongolo": 61, "congahi": 62, "congalo": 64, "timbale": 65, "agogo": 67, "cabasa": 69, "shaker": 70,
    "whistle": 71, "longwhistle": 72, "guiro": 73, "longguiro": 74, "claves": 75, "wood": 76, "woodlo": 77,
    "cuica": 78, "cuicalo": 79, "mtriangle": 80, "triangle": 81, "jingle": 83, "chimes": 84,
}

# Chord symbols: the intervals above the root.
CHORDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "9": (0, 4, 7, 10, 14), "add9": (0, 4, 7, 14), "dim": (0, 3, 6),
    "dim7": (0, 3, 6, 9), "m7b5": (0, 3, 6, 10), "aug": (0, 4, 8), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10),
}

PART_SETTINGS = {
    # name: (type, default)
    "program": (int, 0), "bank": (int, 0), "kit": (int, None), "volume": (int, 100), "pan": (int, 0),
    "reverb": (int, 40), "chorus": (int, 0), "velocity": (int, 90), "gate": (float, 0.9), "note": (str, None),
    "voicing": (str, "F3"), "bendrange": (int, 2), "transpose": (int, 0), "swing": (float, None),
}


# `#` starts a comment at the start of a line or after a space; F#4 is a note.
COMMENT = re.compile(r"(^|\s)#.*")


class ScoreError(Exception):
    pass


@dataclass
class Part:
    name: str
    settings: dict
    channel: int = 0
    cursor: Fraction = Fraction(0)
    duration: Fraction = Fraction(1)  # Notes written without one last as long as the one before.
    last: list = field(default_factory=list)  # The notes a `-` ties onto.


@dataclass
class Note:
    part: Part
    pitch: int
    start: Fraction  # Beats from the start, before swing.
    end: Fraction
    velocity: int
    gate: float
    bend: float = 0.0  # Semitones glided through over the note.


@dataclass
class Score:
    tempo: float = 120.0
    meter: int = 4
    bar: int = 0  # Beats in the bar that the game changes music on; a measure unless said.
    swing: float = 0.5
    measures: int = 0
    tail: Fraction = Fraction(2)
    loop: bool = False
    channels: int = 2
    seed: int = 1
    jitter_ms: float = 0.0
    jitter_velocity: int = 0
    finish: str = ""
    strict_bars: bool = True
    parts: dict = field(default_factory=dict)
    phrases: dict = field(default_factory=dict)
    notes: list = field(default_factory=list)


def parse_pitch(text, line):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", text)
    if not m:
        if text in DRUMS:
            return DRUMS[text]
        raise ScoreError(f"{line}: '{text}' is neither a note like F#4 nor a drum name")
    letter, accidental, octave = m.groups()
    return 12 * (int(octave) + 1) + NOTE_NAMES[letter] + {"#": 1, "b": -1, "": 0}[accidental]


def chord_pitches(symbol, lowest, line):
    m = re.fullmatch(r"([A-G][#b]?)([a-z0-9]*)(?:/[A-G][#b]?)?", symbol)
    if not m or m.group(2) not in CHORDS:
        raise ScoreError(f"{line}: unknown chord [{symbol}]")
    root = parse_pitch(m.group(1) + "4", line) % 12
    pitches = []
    for interval in CHORDS[m.group(2)]:
        pitch_class = (root + interval) % 12
        pitches.append(lowest + (pitch_class - lowest) % 12)
    return sorted(pitches)


def parse_duration(text, line):
    try:
        value = Fraction(text)
    except (ValueError, ZeroDivisionError):
        raise ScoreError(f"{line}: bad duration '{text}'") from None
    if value <= 0:
        raise ScoreError(f"{line}: a duration must be more than nothing")
    return value


TOKEN = re.compile(r"(?P<body>[^:^!?._]+|\.)(?::(?P<dur>[0-9/]+))?(?:\^(?P<bend>[+-]?\d+(?:\.\d+)?))?(?P<marks>[!?._]*)")
GRID_STEPS = {"x": 0, "X": ACCENT, "o": GHOST, ".": None}


def is_grid(tokens):
    return bool(tokens) and all(t in GRID_STEPS for t in tokens)


class Reader:
    """Reads score lines into a Score, keeping a part's position as its lines are added."""

    def __init__(self, score):
        self.score = score

    def setting(self, words, line):
        key, values = words[0], words[1:]
        s = self.score
        try:
            if key == "tempo":
                s.tempo = float(values[0])
            elif key == "meter":
                s.meter = int(values[0])
            elif key == "bar":
                s.bar = int(values[0])
            elif key == "swing":
                s.swing = float(values[0])
            elif key == "measures":
                s.measures = int(values[0])
            elif key == "tail":
                s.tail = parse_duration(values[0], line)
            elif key == "loop":
                s.loop = True
            elif key == "channels":
                s.channels = int(values[0])
            elif key == "seed":
                s.seed = int(values[0])
            elif key == "humanise":
                s.jitter_ms, s.jitter_velocity = float(values[0]), int(values[1])
            elif key == "finish":
                s.finish = " ".join(values)
            else:
                return False
        except (IndexError, ValueError):
            raise ScoreError(f"{line}: '{key}' needs a number") from None
        return True

    def add_part(self, name, words, line):
        if name in self.score.parts:
            raise ScoreError(f"{line}: part '{name}' twice")
        settings = {k: default for k, (_, default) in PART_SETTINGS.items()}
        if len(words) % 2:
            raise ScoreError(f"{line}: part settings come in pairs")
        for key, value in zip(words[::2], words[1::2]):
            if key not in PART_SETTINGS:
                raise ScoreError(f"{line}: unknown part setting '{key}'")
            settings[key] = PART_SETTINGS[key][0](value)
        part = Part(name, settings)
        if settings["kit"] is not None:
            part.channel = DRUM_CHANNEL
            kits = {p.settings["kit"] for p in self.score.parts.values() if p.channel == DRUM_CHANNEL}
            if kits and kits != {settings["kit"]}:
                raise ScoreError(f"{line}: all drum parts share one kit")
        else:
            used = {p.channel for p in self.score.parts.values()}
            free = [c for c in range(16) if c != DRUM_CHANNEL and c not in used]
            if not free:
                raise ScoreError(f"{line}: more than fifteen instrument parts")
            part.channel = free[0]
        self.score.parts[name] = part
        return part

    def play(self, part, items, line):
        """Plays phrase names and written bars on `part`, from where it got to. Each phrase, and each run of
        written bars, starts again from notes a beat long."""
        groups = []
        for item in items:
            name, _, times = item.partition("*")
            if name.startswith("|"):
                if not groups or groups[-1][0] != "written":
                    groups.append(("written", []))
                groups[-1][1].append(item)
                continue
            if name not in self.score.phrases:
                raise ScoreError(f"{line}: no phrase '{name}'")
            groups += [(name, self.score.phrases[name])] * (int(times) if times else 1)
        for _, bars in groups:
            part.duration = Fraction(1)
            for bar in bars:
                tokens = bar.strip("|").split()
                if tokens:
                    self.play_bar(part, tokens, line)

    def play_bar(self, part, tokens, line):
        start = part.cursor
        if is_grid(tokens):
            self.play_grid(part, tokens, line)
        else:
            for token in tokens:
                self.play_token(part, token, line)
        length = part.cursor - start
        if self.score.strict_bars and length != self.score.meter:
            raise ScoreError(
                f"{line}: a bar of part '{part.name}' lasts {length} beats, not {self.score.meter}: {' '.join(tokens)}"
            )

    def play_grid(self, part, tokens, line):
        if part.settings["note"] is None:
            raise ScoreError(f"{line}: part '{part.name}' plays a grid but has no 'note'")
        pitch = parse_pitch(part.settings["note"], line)
        step = Fraction(self.score.meter, len(tokens))
        for token in tokens:
            accent = GRID_STEPS[token]
            if accent is not None:
                self.score.notes.append(
                    Note(part, pitch, part.cursor, part.cursor + step, part.settings["velocity"] + accent,
                         part.settings["gate"])
                )
            part.cursor += step

    def play_token(self, part, token, line):
        m = TOKEN.fullmatch(token)
        if not m:
            raise ScoreError(f"{line}: cannot read '{token}'")
        if m.group("dur"):
            part.duration = parse_duration(m.group("dur"), line)
        duration = part.duration
        body = m.group("body")
        start = part.cursor
        part.cursor += duration
        if body == "r":
            part.last = []
            return
        if body == "-":
            for note in part.last:
                note.end += duration
            return
        velocity = part.settings["velocity"]
        gate = part.settings["gate"]
        for mark in m.group("marks"):
            velocity += {"!": ACCENT, "?": GHOST}.get(mark, 0)
            gate = {".": STACCATO_GATE, "_": 1.0}.get(mark, gate)
        if body.startswith("["):
            lowest = parse_pitch(part.settings["voicing"], line)
            pitches = chord_pitches(body.strip("[]"), lowest, line)
        else:
            pitches = [parse_pitch(p, line) for p in body.split("+")]
        bend = float(m.group("bend") or 0)
        if abs(bend) > part.settings["bendrange"]:
            raise ScoreError(f"{line}: a glide of {bend} needs 'bendrange' of at least that")
        transpose = 0 if part.channel == DRUM_CHANNEL else part.settings["transpose"]
        part.last = [
            Note(part, p + transpose, start, start + duration, velocity, gate, bend) for p in pitches
        ]
        self.score.notes.extend(part.last)


def statements_of(path, seen=()):
    """A score file's statements, each with its place ("Intro.score:12"), `|` continuation lines joined on and
    `include FILE` lines replaced by that file's statements."""
    if path.resolve() in seen:
        raise ScoreError(f"{path.name} includes itself")
    statements = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        content = COMMENT.sub("", raw).strip()
        place = f"{path.name}:{number}"
        if not content:
            continue
        if content.startswith("|") and statements:
            statements[-1] = (statements[-1][0], statements[-1][1] + " " + content)
        elif content.startswith("include "):
            statements += statements_of(path.parent / content.split(None, 1)[1], seen + (path.resolve(),))
        else:
            statements.append((place, content))
    return statements


def read_score(path):
    score = Score()
    reader = Reader(score)
    statements = statements_of(path)
    for line, content in statements:
        words = content.split()
        if words[0] == "phrase":
            name, equals, *rest = words[1:] + [""] * 2
            if equals != "=":
                raise ScoreError(f"{line}: write 'phrase NAME = | ... |'")
            body = " ".join(r for r in rest if r)
            score.phrases[name] = ["|" + b + "|" for b in body.split("|") if b.strip()]
        elif words[0] == "part":
            if len(words) < 2:
                raise ScoreError(f"{line}: a part needs a name")
            reader.add_part(words[1], words[2:], line)
        elif words[0].endswith(":"):
            name = words[0][:-1]
            if name not in score.parts:
                raise ScoreError(f"{line}: no part '{name}'")
            items = re.findall(r"\|[^|]*(?=\|)|[^\s|]+", content[len(words[0]):])
            reader.play(score.parts[name], items, line)
        elif not reader.setting(words, line):
            raise ScoreError(f"{line}: unknown line '{words[0]}'")
    check_lengths(score)
    return score


def read_inline(text):
    """One part on one line: its settings, the score's tempo, then `:` and the notes, bar lines not needed."""
    head, colon, notes = text.partition(":")
    if not colon:
        raise ScoreError("an inline score is 'SETTINGS : NOTES'")
    score = Score(channels=1, strict_bars=False, tail=Fraction(1))
    reader = Reader(score)
    words = head.split()
    part_words = []
    while words:
        key = words.pop(0)
        if key in ("tempo", "tail", "swing", "seed"):
            reader.setting([key, words.pop(0)], "inline notes")
        elif key in PART_SETTINGS and words:
            part_words += [key, words.pop(0)]
        else:
            raise ScoreError(f"inline score: unknown setting '{key}'")
    part = reader.add_part("notes", part_words, "inline notes")
    for token in notes.split():
        reader.play_token(part, token, "inline notes")
    return score


def check_lengths(score):
    if not score.measures:
        raise ScoreError("say how long the score is with 'measures N'")
    length = score.measures * score.meter
    for part in score.parts.values():
        if part.cursor > length or (score.loop and part.cursor != length):
            raise ScoreError(f"part '{part.name}' lasts {part.cursor} beats; the score lasts {length}")


def swung(beats, swing):
    """Where a written time falls once off-beat eighths are pushed late: 0.5 of a beat moves to `swing`."""
    whole = int(beats // 1)
    f = float(beats - whole)
    f = f * 2 * swing if f < 0.5 else swing + (f - 0.5) * 2 * (1 - swing)
    return whole + f


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def ticks(seconds):
    return max(0, round(seconds * TICKS_PER_SECOND))


def part_setup(part):
    """Bank, program, mixer and bend range for a part's channel, sent before any note."""
    c, s = part.channel, part.settings
    bank, program = (DRUM_BANK, s["kit"]) if c == DRUM_CHANNEL else (s["bank"], s["program"])
    cc = 0xB0 | c
    return [
        bytes([cc, 0, bank & 0x7F]), bytes([cc, 32, bank >> 7]), bytes([0xC0 | c, program]),
        bytes([cc, 7, s["volume"]]), bytes([cc, 10, max(0, min(127, 64 + s["pan"]))]),
        bytes([cc, 91, s["reverb"]]), bytes([cc, 93, s["chorus"]]),
        bytes([cc, 101, 0]), bytes([cc, 100, 0]), bytes([cc, 6, s["bendrange"]]), bytes([cc, 38, 0]),
    ]


def bend_message(channel, semitones, bend_range):
    value = max(0, min(16383, 8192 + round(semitones / bend_range * 8192)))
    return bytes([0xE0 | channel, value & 0x7F, value >> 7])


def timed_notes(score):
    """Each note's start and end in beats once swing, gate and humanising are applied; the same every time."""
    rng = random.Random(score.seed)
    jitter_beats = score.jitter_ms / 1000 * score.tempo / 60
    out = []
    for note in score.notes:
        swing = note.part.settings["swing"] or score.swing
        start, end = swung(note.start, swing), swung(note.end, swing)
        start += rng.uniform(-jitter_beats, jitter_beats) if jitter_beats else 0
        velocity = note.velocity + (rng.randint(-score.jitter_velocity, score.jitter_velocity) if score.jitter_velocity else 0)
        end = start + max((end - start) * note.gate, 1 / 32)
        out.append((note, max(0.0, start), end, max(1, min(127, velocity))))
    return out


def midi_bytes(score):
    length = Fraction(score.measures * score.meter) if score.measures else max(
        (n.end for n in score.notes), default=Fraction(0))
    passes = LOOP_PASSES if score.loop else 1
    events = []  # (tick, order, message): set-up first, then note-offs, then note-ons at one tick.
    events.append((0, 0, b"\xff\x51\x03" + FILE_TEMPO_US.to_bytes(3, "big")))
    events.append((0, 0, bytes([0xFF, 0x58, 0x04, score.meter, 2, 24, 8])))
    # Drum parts share one channel: the first of them sets the kit's level, pan and reverb.
    set_up = set()
    for part in score.parts.values():
        if part.channel not in set_up:
            events += [(0, 0, m) for m in part_setup(part)]
            set_up.add(part.channel)
    notes = timed_notes(score)
    beat = 60 / score.tempo
    for repeat in range(passes):
        offset = float(length) * repeat
        for note, start, end, velocity in notes:
            start, end = (offset + start) * beat, (offset + end) * beat
            c, pitch = note.part.channel, note.pitch
            events.append((ticks(start), 2, bytes([0x90 | c, pitch, velocity])))
            events.append((ticks(end), 1, bytes([0x80 | c, pitch, 0])))
            if note.bend:
                steps = max(1, int((end - start) / beat * BEND_STEPS_PER_BEAT))
                bend_range = note.part.settings["bendrange"]
                for i in range(steps + 1):
                    at = start + (end - start) * i / steps
                    events.append((ticks(at), 1, bend_message(c, note.bend * i / steps, bend_range)))
                events.append((ticks(end) + 1, 1, bend_message(c, 0, bend_range)))
    finish_at = ticks((float(length) * passes + float(score.tail)) * beat)
    events.sort(key=lambda e: (e[0], e[1]))
    track, now = bytearray(), 0
    for tick, _, message in events:
        track += vlq(tick - now) + message
        now = tick
    track += vlq(max(0, finish_at - now)) + b"\xff\x2f\x00"
    header = b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big")
    header += TICKS_PER_BEAT.to_bytes(2, "big")
    return header + b"MTrk" + len(track).to_bytes(4, "big") + bytes(track), float(length)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "--inline":
            score, out = read_inline(argv[2]), argv[3]
        elif len(argv) == 3:
            score, out = read_score(Path(argv[1])), argv[2]
        elif len(argv) == 5 and argv[1] == "--only":
            score, out = read_score(Path(argv[3])), argv[4]
            score.notes = [n for n in score.notes if n.part.name == argv[2]]
        else:
            print(__doc__, file=sys.stderr)
            return 2
        data, length = midi_bytes(score)
    except (ScoreError, OSError) as e:
        print(e, file=sys.stderr)
        return 1
    with open(out, "wb") as f:
        f.write(data)
    beat = 60 / score.tempo
    print("channels", score.channels)
    print("tempo", score.tempo)
    print("bar", score.bar or score.meter)
    print("loop", 1 if score.loop else 0)
    print("start", length * beat if score.loop else 0)
    print("seconds", length * beat if score.loop else length * beat + float(score.tail) * beat)
    print("finish", score.finish)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
