"""Writes the game's bitmap font: chunky Latin, Greek and Cyrillic from an emboldened 6x10 terminal face, and the
Chinese, Japanese and Korean that the game's languages need from GNU Unifont, as one BDF file of glyphs 16 high.

    make_font.py LATIN.bdf UNIFONT.hex TRANSLATIONS.json OUT.bdf

The game lays lines out 10 texels apart (15 once a line holds a full-width glyph), so the narrow letters must be
short: the terminal face's capitals are 7 high with 2 below the line, where Unifont's Latin stands 12 high and thin.
"""

import json
import re
import sys

BOX_HEIGHT = 16
DESCENT = 2  # Texels below the baseline, the same for both sources.
NARROW_ADVANCE = 7  # A 6-wide letter made one texel bolder, touching its neighbour's outline but never its face.

# What the terminal face gives: every glyph it has in these ranges.
LATIN_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x024F), (0x0370, 0x03FF), (0x0400, 0x04FF), (0x2010, 0x205E), (0x20A0, 0x20C0),
    (0x2100, 0x214F), (0x2190, 0x21FF), (0x25A0, 0x25FF), (0x2600, 0x266F),
]

# Fixed sets from Unifont, besides the ideographs chosen by character set below.
UNIFONT_RANGES = [
    (0x3000, 0x303F),  # CJK symbols and punctuation
    (0x3041, 0x309F),  # Hiragana
    (0x30A0, 0x30FF),  # Katakana
    (0x3131, 0x318E),  # Hangul letters
    (0xFF01, 0xFF60),  # Full-width forms
    (0xFFE0, 0xFFE6),
]
ALWAYS = "\u5371\u9669"  # "Danger", on signs in the street.

# Letters whose middle strokes the emboldening runs together, so that W reads as N: drawn by hand, one texel wider,
# from the top of the capitals (or of the small letters) down to the baseline.
WIDE_ADVANCE = 8
HAND_DRAWN = {
    "M": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##"],
    "W": ["##...##", "##...##", "##.#.##", "##.#.##", "#######", ".##.##.", ".#...#."],
    "m": ["###.##.", "#######", "##.#.##", "##.#.##", "##...##"],
    "w": ["##...##", "##.#.##", "##.#.##", "#######", ".##.##."],
    "\u041c": ["##...##", "###.###", "#######", "##.#.##", "##...##", "##...##", "##...##"],
    "\u043c": ["##...##", "###.###", "#######", "##.#.##", "##...##"],
    "\u0428": ["##.#.##", "##.#.##", "##.#.##", "##.#.##", "##.#.##", "##.#.##", "#######"],
    "\u0448": ["##.#.##", "##.#.##", "##.#.##", "##.#.##", "#######"],
}


def hand_drawn(picture):
    """A hand-drawn letter as the 16 rows of an 8-wide box, standing on the baseline."""
    rows = [[1 if ch == "#" else 0 for ch in line.ljust(8, ".")] for line in picture]
    above = BOX_HEIGHT - DESCENT - len(rows)
    return [[0] * 8] * above + rows + [[0] * 8] * DESCENT


def in_big5_level1(ch):
    try:
        b = ch.encode("big5")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xA440 <= (b[0] << 8 | b[1]) <= 0xC67E


def in_jis_level1(ch):
    try:
        b = ch.encode("euc_jp")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xCF


def in_ks_x_1001(ch):
    # The codec spells the other syllables as eight-byte jamo sequences.
    try:
        return len(ch.encode("euc_kr")) == 2
    except UnicodeEncodeError:
        return False


def encodable(ch, codec):
    try:
        ch.encode(codec)
        return True
    except UnicodeEncodeError:
        return False


def wanted_ideographs():
    """The ideographs of everyday Simplified and Traditional Chinese and Japanese, and the Hangul of KS X 1001."""
    out = set()
    for cp in range(0x4E00, 0xA000):
        ch = chr(cp)
        if encodable(ch, "gb2312") or in_big5_level1(ch) or in_jis_level1(ch):
            out.add(cp)
    for cp in range(0xAC00, 0xD7A4):
        if in_ks_x_1001(chr(cp)):
            out.add(cp)
    return out


def read_latin(path):
    """Code point -> rows of bits (bit 0 leftmost), each of the file's box width, top row first."""
    glyphs = {}
    text = open(path, encoding="latin-1").read()
    for chunk in text.split("STARTCHAR")[1:]:
        cp = int(re.search(r"\nENCODING (-?\d+)", chunk).group(1))
        w, h, x, y = map(int, re.search(r"\nBBX (-?\d+) (-?\d+) (-?\d+) (-?\d+)", chunk).groups())
        rows = chunk.split("BITMAP\n", 1)[1].split("ENDCHAR", 1)[0].split()
        if (w, h, x, y) != (6, 10, 0, -2):
            continue
        bits = []
        for r in rows:
            v = int(r, 16)
            n = len(r) * 4
            bits.append([(v >> (n - 1 - i)) & 1 for i in range(w)])
        glyphs[cp] = bits
    return glyphs


def embolden(rows):
    """Each stroke one texel wider to the right, unless that would close a one-texel gap to the next stroke."""
    out = []
    for r in rows:
        padded = r + [0, 0]
        bold = [padded[i] or (i > 0 and padded[i - 1] and not padded[i + 1]) for i in range(len(r) + 1)]
        out.append([1 if b else 0 for b in bold])
    return out


def read_unifont(path, wanted):
    glyphs = {}
    for line in open(path, encoding="ascii"):
        cp_text, _, bits = line.strip().partition(":")
        cp = int(cp_text, 16)
        if cp in wanted:
            glyphs[cp] = bits
    return glyphs


def text_characters(path):
    text = open(path, encoding="utf-8").read()
    # The file allows // comments on lines of their own.
    doc = json.loads("\n".join(l for l in text.splitlines() if not l.lstrip().startswith("//")))
    chars = set()
    for row in doc.get("texts", []):
        for lang, value in row.items():
            if lang != "key":
                chars.update(ord(c) for c in value if c not in "\n\r\t")
    return chars


def hex_rows(rows, width):
    """Rows of `width` bits as exactly width/4 hexadecimal digits, as the game's reader expects."""
    out = []
    for r in rows:
        v = 0
        for i in range(width):
            v = v << 1 | (r[i] if i < len(r) else 0)
        out.append("%0*X" % (width // 4, v))
    return out


def main():
    latin_path, unifont_path, translations_path, out_path = sys.argv[1:5]
    latin = read_latin(latin_path)
    used = text_characters(translations_path)

    chosen = {}  # code point -> (advance, width, rows as hex)
    for cp, rows in latin.items():
        if any(lo <= cp <= hi for lo, hi in LATIN_RANGES) or cp in used:
            padded = [[0] * 8] * (BOX_HEIGHT - len(rows)) + embolden(rows)
            chosen[cp] = (NARROW_ADVANCE, 8, hex_rows(padded, 8))

    for ch, picture in HAND_DRAWN.items():
        chosen[ord(ch)] = (WIDE_ADVANCE, 8, hex_rows(hand_drawn(picture), 8))

    wanted = wanted_ideographs() | {ord(c) for c in ALWAYS} | used
    for lo, hi in UNIFONT_RANGES:
        wanted.update(range(lo, hi + 1))
    wanted = {cp for cp in wanted if cp not in chosen and 0 < cp < 0x10000}
    for cp, bits in read_unifont(unifont_path, wanted).items():
        width = len(bits) * 4 // BOX_HEIGHT
        digits = width // 4
        chosen[cp] = (width, width, [bits[i * digits:(i + 1) * digits] for i in range(BOX_HEIGHT)])

    missing = sorted(cp for cp in used if cp not in chosen)
    if missing:
        sys.exit("make_font: no glyph for " + ", ".join("U+%04X" % cp for cp in missing))

    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("STARTFONT 2.1\n")
        f.write("COMMENT Wendle Jinks text font. Latin, Greek and Cyrillic: the public-domain 6x10 terminal face,\n")
        f.write("COMMENT emboldened. Chinese, Japanese and Korean: GNU Unifont, Copyright (C) 1998-2019 Roman\n")
        f.write("COMMENT Czyborra, Paul Hardy, Qianqian Fang and others, GPL 2 or later. Built by tools/font/build.\n")
        f.write("FONT -WendleJinks-Text-Medium-R-Normal--16-160-75-75-C-80-ISO10646-1\n")
        f.write("SIZE 16 75 75\n")
        f.write("FONTBOUNDINGBOX 16 16 0 -%d\n" % DESCENT)
        f.write("STARTPROPERTIES 3\n")
        f.write("FONT_ASCENT %d\n" % (BOX_HEIGHT - DESCENT))
        f.write("FONT_DESCENT %d\n" % DESCENT)
        f.write("DEFAULT_CHAR 32\n")
        f.write("ENDPROPERTIES\n")
        f.write("CHARS %d\n" % len(chosen))
        for cp in sorted(chosen):
            advance, width, rows = chosen[cp]
            f.write("STARTCHAR U+%04X\n" % cp)
            f.write("ENCODING %d\n" % cp)
            f.write("SWIDTH %d 0\n" % (advance * 1000 // BOX_HEIGHT))
            f.write("DWIDTH %d 0\n" % advance)
            f.write("BBX %d %d 0 -%d\n" % (width, BOX_HEIGHT, DESCENT))
            f.write("BITMAP\n")
            for r in rows:
                f.write(r + "\n")
            f.write("ENDCHAR\n")
        f.write("ENDFONT\n")
    print("make_font: %d glyphs, %d of them from Unifont" % (len(chosen), len(chosen) - sum(
        1 for c in chosen.values() if c[0] in (NARROW_ADVANCE, WIDE_ADVANCE))))


if __name__ == "__main__":
    main()
