#!/usr/bin/python3
"""Reads a screenshot as a user's eyes would, for the end-to-end tests.

  screen.py contrast SHOT X Y W H
      The rectangle's background (its most common colour) and the best WCAG 2
      contrast of any pixel in it against that background: the core of the
      text drawn there. Prints "RRGGBB RATIO".
  screen.py box SHOT X Y
      The control whose top-left pixel is (X, Y), painted in one background
      colour: the bounding box of the pixels of that colour connected to
      (X, Y), and where the ink inside it lies. Prints
      "W H INK_LEFT INK_TOP INK_RIGHT INK_BOTTOM" (ink relative to the box,
      -1s when there is none).
  screen.py controls SHOT X Y W H
      The controls drawn on a plain background in the rectangle, whose
      top-left pixel shows that background: every part of the rectangle
      that the background does not reach round, at least 30 x 15 pixels.
      Prints "X Y W H" for each, in screen coordinates, top to bottom and
      left to right.
"""
import subprocess
import sys
from collections import Counter


def load(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, pixels


def pixel(image, x, y):
    width, _, pixels = image
    i = 3 * (y * width + x)
    return pixels[i], pixels[i + 1], pixels[i + 2]


def luminance(colour):
    def linear(c):
        c = c / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def best_contrast(image, x, y, w, h):
    counts = Counter(pixel(image, i, j) for j in range(y, y + h) for i in range(x, x + w))
    background = counts.most_common(1)[0][0]
    best = max(contrast(colour, background) for colour in counts)
    return background, best


def box(image, x, y):
    width, height, _ = image
    background = pixel(image, x, y)
    # A flood through the background's own colour goes round the glyphs,
    # even where their smoothed edges reach the control's border.
    seen = {(x, y)}
    todo = [(x, y)]
    while todo:
        i, j = todo.pop()
        for n in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if n not in seen and x <= n[0] < min(width, x + 600) and y <= n[1] < min(height, y + 80) \
                    and pixel(image, *n) == background:
                seen.add(n)
                todo.append(n)
    w = max(i for i, _ in seen) - x + 1
    h = max(j for _, j in seen) - y + 1
    ink = [(i, j) for j in range(h) for i in range(w) if contrast(pixel(image, x + i, y + j), background) >= 3]
    if not ink:
        return w, h, -1, -1, -1, -1
    xs = [i for i, _ in ink]
    ys = [j for _, j in ink]
    return w, h, min(xs), min(ys), max(xs), max(ys)


def controls(image, x, y, w, h):
    background = pixel(image, x, y)
    inside = lambda i, j: x <= i < x + w and y <= j < y + h
    outside = {(x, y)}
    todo = [(x, y)]
    while todo:
        i, j = todo.pop()
        for n in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if n not in outside and inside(*n) and pixel(image, *n) == background:
                outside.add(n)
                todo.append(n)
    # What the background's flood leaves, joined into connected parts.
    seen = set()
    found = []
    for j in range(y, y + h):
        for i in range(x, x + w):
            if (i, j) in outside or (i, j) in seen:
                continue
            part = [(i, j)]
            seen.add((i, j))
            k = 0
            while k < len(part):
                a, b = part[k]
                k += 1
                for n in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                    if n not in seen and n not in outside and inside(*n):
                        seen.add(n)
                        part.append(n)
            left, right = min(a for a, _ in part), max(a for a, _ in part)
            top, bottom = min(b for _, b in part), max(b for _, b in part)
            if right - left + 1 >= 30 and bottom - top + 1 >= 15:
                found.append((left, top, right - left + 1, bottom - top + 1))
    return sorted(found, key=lambda r: (r[1], r[0]))


def main():
    command, path = sys.argv[1], sys.argv[2]
    numbers = [int(v) for v in sys.argv[3:]]
    image = load(path)
    if command == "contrast":
        background, ratio = best_contrast(image, *numbers)
        print("%02X%02X%02X %.2f" % (*background, ratio))
    elif command == "box":
        print(*box(image, *numbers))
    elif command == "controls":
        for found in controls(image, *numbers):
            print(*found)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
