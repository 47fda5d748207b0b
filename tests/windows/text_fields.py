#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# text_fields.py SHOT.ppm: finds the text fields of a page's form in a screenshot (binary PPM)
# by their frames, and prints one line for each field of the form's column of fields, top to
# bottom: "X Y WIDTH HEIGHT DARK", DARK being how many of its inner pixels are dark, as the
# strokes of text are and an empty field's white is not. A frame is a rectangle of one colour,
# at least 200 pixels wide and 14 to 40 high; the column is the left edge most frames share.
import collections
import sys


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])

    def colour(x, y):
        offset = 3 * (y * width + x)
        return pixels[offset:offset + 3]

    white = b"\xff\xff\xff"
    # Runs of one colour other than white, at least 200 pixels long: the top and bottom edges of
    # frames, keyed by where they start and end.
    edges = collections.defaultdict(list)
    for y in range(height):
        x = 0
        while x < width:
            start, first = x, colour(x, y)
            while x < width and colour(x, y) == first:
                x += 1
            if first != white and x - start >= 200:
                edges[(start, x)].append(y)
    frames = []
    for (left, right), rows in edges.items():
        for top, bottom in zip(rows, rows[1:]):
            if 14 <= bottom - top <= 40 and colour(left, (top + bottom) // 2) == colour(left, top):
                frames.append((left, top, right - left, bottom - top + 1))
    if not frames:
        sys.exit("no text field in the screenshot")
    column = collections.Counter(frame[0] for frame in frames).most_common(1)[0][0]
    for left, top, frame_width, frame_height in sorted(f for f in frames if f[0] == column):
        dark = sum(1 for y in range(top + 1, top + frame_height - 1)
                   for x in range(left + 1, left + frame_width - 1) if max(colour(x, y)) < 160)
        print(left, top, frame_width, frame_height, dark)


main()
