"""Screenshots of the virtual display, read from the X server's root window and written as PNG.
"""

import subprocess
import zlib


def _root_image():
    """The display as (width, height, maxval, pixel bytes, bytes a sample), from xwd and xwdtopnm."""
    xwd = subprocess.run(["xwd", "-root", "-silent"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    if xwd.returncode != 0 or not xwd.stdout:
        return None
    pnm = subprocess.run(["xwdtopnm"], input=xwd.stdout, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    data = pnm.stdout
    # The header: magic, width, height, maxval, each after blanks and comments, then one blank.
    tokens = []
    at = 0
    while len(tokens) < 4 and at < len(data):
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            while at < len(data) and data[at:at + 1] not in (b"\n", b"\r"):
                at += 1
            continue
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        tokens.append(data[start:at])
    if len(tokens) < 4 or tokens[0] != b"P6":
        return None
    width, height, maxval = int(tokens[1]), int(tokens[2]), int(tokens[3])
    sample = 1 if maxval < 256 else 2
    return width, height, maxval, data[at + 1:], sample


def _rgb(image, x, y):
    width, height, maxval, pixels, sample = image
    if not (0 <= x < width and 0 <= y < height):
        return None
    at = (y * width + x) * 3 * sample
    values = []
    for channel in range(3):
        start = at + channel * sample
        value = int.from_bytes(pixels[start:start + sample], "big")
        values.append(value if maxval == 255 else (value * 255 + maxval // 2) // maxval)
    return values


def _png(width, height, rows):
    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + (zlib.crc32(kind + body) & 0xFFFFFFFF).to_bytes(4, "big"))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def write_screenshot(path, x, y, w, h):
    image = _root_image()
    if image is None:
        return False
    width, height, maxval, pixels, sample = image
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(height - y, h)
    if w <= 0 or h <= 0:
        return False
    rows = []
    for row in range(y, y + h):
        start = (row * width + x) * 3 * sample
        line = pixels[start:start + w * 3 * sample]
        if sample == 2 or maxval != 255:
            line = bytes((int.from_bytes(line[i:i + sample], "big") * 255 + maxval // 2) // maxval
                         for i in range(0, len(line), sample))
        rows.append(line)
    with open(path, "wb") as file:
        file.write(_png(w, h, rows))
    return True
