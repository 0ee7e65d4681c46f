"""Thumbnails of pictures uploaded to a demo site, as a site makes them: a PNG
of the picture scaled down to fit 200 by 200 pixels, in its proportions.

Only the standard library is at hand, so PNG pictures (8 bits a channel,
grey, RGB, grey with alpha or RGBA, not interlaced) are read and scaled here;
a picture of another kind (JPEG, GIF, ...) or one already small is its own
thumbnail, served with its own type.
"""

import struct
import zlib

LIMIT = 200
SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def thumbnail(kind, data, limit=LIMIT):
    """(content type, bytes) of the thumbnail of a picture of type `kind`."""
    if kind == "image/png":
        try:
            small = png_scaled(data, limit)
            if small is not None:
                return "image/png", small
        except (ValueError, zlib.error, struct.error):
            pass
    return kind, data


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        yield name, data[at + 8:at + 8 + length]
        at += 12 + length


def unfilter(raw, width, height, step):
    """The rows of a PNG's pixel bytes with their filters undone."""
    stride = width * step
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                near = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[i] = (row[i] + near) & 0xFF
        rows.append(row)
        previous = row
    return rows


def png_scaled(data, limit):
    """The PNG scaled to fit `limit` (nearest pixel), or None when it already fits or cannot be read."""
    if not data.startswith(SIGNATURE):
        return None
    header = None
    body = b""
    for name, content in chunks(data):
        if name == b"IHDR":
            header = struct.unpack(">IIBBBBB", content)
        elif name == b"IDAT":
            body += content
    if header is None:
        return None
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0 or width <= 0 or height <= 0:
        return None
    if width <= limit and height <= limit:
        return None
    step = CHANNELS[colour]
    rows = unfilter(zlib.decompress(body), width, height, step)
    scale = max(width, height) / float(limit)
    new_width = max(1, int(round(width / scale)))
    new_height = max(1, int(round(height / scale)))
    out = bytearray()
    for y in range(new_height):
        source = rows[min(height - 1, int(y * height / new_height))]
        out.append(0)
        for x in range(new_width):
            sx = min(width - 1, int(x * width / new_width)) * step
            out += source[sx:sx + step]

    def chunk(name, content):
        return struct.pack(">I", len(content)) + name + content + struct.pack(">I", zlib.crc32(name + content) & 0xFFFFFFFF)

    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", new_width, new_height, 8, colour, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(out))) + chunk(b"IEND", b""))
