#!/usr/bin/env python3
"""Records a few seconds of real play with playtest and writes them as an animated PNG for the README.

    tools/animation/make-animation.py [OUT.png] [--seconds 6] [--fps 12] [--size 540x960] [--scale 2]

Frames are filmed by playtest while a careful player walks; every frame is halved (or divided by --scale)
and the lot written as one animated PNG that any browser plays.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def read_png(path):
    """Decodes an 8-bit, non-interlaced RGB or RGBA PNG into (width, height, rows of RGBA bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, colour = 8, b"", 0, 0, 6
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A) without interlace")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 4 else bytes(
            b for x in range(width) for b in (*line[x * 3:x * 3 + 3], 255)))
        previous = line
    return width, height, rows


def shrink(width, height, rows, scale):
    """Averages each scale x scale block."""
    w, h = width // scale, height // scale
    out = []
    for y in range(h):
        line = bytearray(w * 4)
        for x in range(w):
            for c in range(4):
                total = 0
                for dy in range(scale):
                    src = rows[y * scale + dy]
                    for dx in range(scale):
                        total += src[(x * scale + dx) * 4 + c]
                line[x * 4 + c] = total // (scale * scale)
        out.append(bytes(line))
    return w, h, out


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_apng(path, frames, fps):
    width, height = frames[0][0], frames[0][1]
    out = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)),
           chunk(b"acTL", struct.pack(">II", len(frames), 0))]
    sequence = 0
    for index, (_, _, rows) in enumerate(frames):
        out.append(chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, width, height, 0, 0, 1, fps, 0, 0)))
        sequence += 1
        image = zlib.compress(b"".join(b"\x00" + r for r in rows), 9)
        if index == 0:
            out.append(chunk(b"IDAT", image))
        else:
            out.append(chunk(b"fdAT", struct.pack(">I", sequence) + image))
            sequence += 1
    out.append(chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=os.path.join(ROOT, "docs", "screenshots", "walk.png"))
    parser.add_argument("--seconds", type=float, default=6.0)
    parser.add_argument("--fps", type=int, default=12)
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--scale", type=int, default=2)
    parser.add_argument("--seed", type=int, default=3)
    args = parser.parse_args()

    playtest = os.path.join(ROOT, "build", "playtest")
    if not os.path.exists(playtest):
        sys.exit("build the game first: ./play or ./test")
    with tempfile.TemporaryDirectory() as work:
        # A careful player walks while playtest films: one picture every 1/fps seconds of play.
        steps = max(2, int(args.seconds * 1.8))
        script = f"walk 2\nfilm {work} {args.fps}\nwalk {steps}\nfilm {work} 0\n"
        env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        subprocess.run([playtest, "--assets", os.path.join(ROOT, "assets"), "--size", args.size,
                        "--seed", str(args.seed), "-"], input=script.encode(), env=env, check=True,
                       stdout=subprocess.DEVNULL)
        count = min(len([f for f in os.listdir(work) if f.endswith(".png")]), int(args.seconds * args.fps))
        frames = []
        for i in range(count):
            frames.append(shrink(*read_png(f"{work}/frame{i:05d}.png"), args.scale))
        write_apng(args.out, frames, args.fps)
    print(f"{args.out}: {len(frames)} frames, {os.path.getsize(args.out) // 1024} KB")


if __name__ == "__main__":
    main()
