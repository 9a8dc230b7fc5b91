"""Pictures for the window tests: PNG files the game saves, X window dumps
(xwd) of what the X server shows, and a coarse comparison of the two."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb  # rgb: bytes, 3 per pixel, top row first

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, x, y, w, h):
        out = bytearray()
        for row in range(y, y + h):
            start = 3 * (row * self.width + x)
            out += self.rgb[start:start + 3 * w]
        return Picture(w, h, bytes(out))

    def grid(self, cols, rows, step=3):
        """Mean colour of each cell of a cols x rows grid (every step-th pixel)."""
        cells = []
        for gy in range(rows):
            y0, y1 = gy * self.height // rows, (gy + 1) * self.height // rows
            for gx in range(cols):
                x0, x1 = gx * self.width // cols, (gx + 1) * self.width // cols
                sums, n = [0, 0, 0], 0
                for y in range(y0, y1, step):
                    for x in range(x0, x1, step):
                        for k, v in enumerate(self.pixel(x, y)):
                            sums[k] += v
                        n += 1
                cells.append(tuple(v / max(n, 1) for v in sums))
        return cells


def distance(a, b, cols=27, rows=48):
    """Mean difference (0-255) of the two pictures' cells; sizes may differ."""
    ga, gb = a.grid(cols, rows), b.grid(cols, rows)
    return sum(abs(p - q) for ca, cb in zip(ga, gb) for p, q in zip(ca, cb)) / (3 * len(ga))


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("%s: only 8-bit RGB(A) PNGs" % path)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    rgb = bytearray()
    p = 0
    for _ in range(height):
        kind, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if channels == 3:
            rgb += line
        else:
            for x in range(width):
                rgb += line[4 * x:4 * x + 3]
        prev = line
    return Picture(width, height, bytes(rgb))


class XwdPicture(Picture):
    """Pixels read from the dump as they are asked for (the grid needs few)."""

    def __init__(self, width, height, pixels, bytes_per_line, step, order, masks):
        self.width, self.height = width, height
        self._pixels, self._line, self._step, self._order = pixels, bytes_per_line, step, order
        self._masks = [(m, (m & -m).bit_length() - 1) for m in masks]
        self._rgb = None

    def pixel(self, x, y):
        i = y * self._line + x * self._step
        chunk = self._pixels[i:i + self._step]
        v = int.from_bytes(chunk, "little" if self._order == 0 else "big")
        return tuple((v & m) >> s for m, s in self._masks)

    @property
    def rgb(self):
        if self._rgb is None:
            out = bytearray()
            for y in range(self.height):
                for x in range(self.width):
                    out += bytes(self.pixel(x, y))
            self._rgb = bytes(out)
        return self._rgb

    def crop(self, x, y, w, h):
        out = bytearray()
        for row in range(y, y + h):
            for col in range(x, x + w):
                out += bytes(self.pixel(col, row))
        return Picture(w, h, bytes(out))


def read_xwd(data):
    """An xwd dump of a TrueColor window (ZPixmap, 24 or 32 bits a pixel)."""
    h = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = h[0], h[2], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
    red_mask, green_mask, blue_mask, ncolors = h[14], h[15], h[16], h[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("unexpected xwd format %d / %d bits" % (pixmap_format, bits_per_pixel))
    pixels = data[header_size + 12 * ncolors:]
    return XwdPicture(width, height, pixels, bytes_per_line, bits_per_pixel // 8, byte_order,
                      (red_mask, green_mask, blue_mask))
