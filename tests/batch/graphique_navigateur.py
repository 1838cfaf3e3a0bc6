#!/usr/bin/env python3
"""The textbook queue's chart drawn by a real browser (headless Chromium): the picture
comes out at the chart's own size, on white, with every policy's path in its colour in
its own panel, and the headings written.

    graphique_navigateur.py SIMDISQUE_BATCH WORK_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG, filters undone."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"depth {depth}, colour type {colour}"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def main():
    batch, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    svg_path = os.path.join(work, "textbook.svg")
    png_path = os.path.join(work, "textbook.png")
    subprocess.run([batch, "--queue", "98,183,37,122,14,124,65,67", "--head", "53",
                    "--cylinders", "200", "--policies", "all", "--chart", svg_path],
                   check=True, stdout=subprocess.DEVNULL)

    root = ET.parse(svg_path).getroot()
    width, height = int(float(root.get("width"))), int(float(root.get("height")))
    colours = {}
    for path in root.iter(SVG + "path"):
        if path.get("class") == "head-path":
            stroke = path.get("stroke")
            if stroke.startswith("url(#"):
                gradient = root.find(f".//*[@id='{stroke[5:-1]}']")
                stroke = gradient.find(SVG + "stop").get("stop-color")
            colours[path.get("data-policy")] = tuple(int(stroke[i:i + 2], 16) for i in (1, 3, 5))
    assert list(colours) == ["FIFO", "PCTR", "SCAN", "LOOK", "C-SCAN", "C-LOOK", "PCTP"], colours

    profile = tempfile.mkdtemp(prefix="simdisque-chromium-")
    try:
        command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                   f"--screenshot={png_path}", f"--window-size={width},{height}"]
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        subprocess.run(command + ["file://" + os.path.abspath(svg_path)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)

    w, h, rows = read_png(png_path)
    assert (w, h) == (width, height), f"screenshot {w}x{h}, chart {width}x{height}"
    pixels = [p for row in rows for p in row]
    white = sum(1 for p in pixels if min(p) >= 245)
    assert white > 0.8 * len(pixels), f"only {white} of {len(pixels)} pixels white"
    dark = sum(1 for p in rows[18] + rows[19] + rows[20] if max(p) < 100)
    assert dark > 20, "the heading is not written"

    # Each policy's colour is drawn, and in the band of its own panel most of all.
    bands = len(colours)
    for i, (name, colour) in enumerate(colours.items()):
        def near(p):
            return sum((a - b) ** 2 for a, b in zip(p, colour)) < 30 ** 2
        counts = [0] * bands
        for row in rows:
            for x, p in enumerate(row):
                if near(p):
                    band = (x - 78) * bands // max(1, width - 78 - 24)
                    counts[min(max(band, 0), bands - 1)] += 1
        assert counts[i] > 150, f"{name}: {counts[i]} pixels of {colour} in its panel"
        assert counts[i] == max(counts), f"{name}: its colour is strongest elsewhere: {counts}"
    print(f"{png_path}: {w}x{h}, seven panels drawn")


if __name__ == "__main__":
    main()
