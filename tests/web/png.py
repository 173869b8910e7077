# png.py -- reads the PNG files the tests compare (8-bit RGB or RGBA, not interlaced) into rows of RGB bytes, and
# counts the pixels two pictures differ at.
import struct
import zlib


def ReadPng(data):
    """(width, height, rows): rows top first, each a bytes object of width x 3 RGB values."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(b"".join(chunks))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def Crop(picture, left, top, right, bottom):
    """The part of a picture from column left and row top (from the top) up to, not including, right and bottom."""
    _, _, rows = picture
    return right - left, bottom - top, [row[left * 3:right * 3] for row in rows[top:bottom]]


def CountDifferences(a, b, above):
    """Pixels of two same-sized pictures whose difference in some channel is more than `above` levels, and pixels
    that differ at all."""
    (width, height, rows_a), (width_b, height_b, rows_b) = a, b
    if (width, height) != (width_b, height_b):
        raise ValueError("the pictures are %dx%d and %dx%d" % (width, height, width_b, height_b))
    beyond = differing = 0
    for row_a, row_b in zip(rows_a, rows_b):
        if row_a == row_b:
            continue
        for x in range(0, width * 3, 3):
            most = max(abs(row_a[x] - row_b[x]), abs(row_a[x + 1] - row_b[x + 1]), abs(row_a[x + 2] - row_b[x + 2]))
            if most:
                differing += 1
                if most > above:
                    beyond += 1
    return beyond, differing
