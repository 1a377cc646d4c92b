#!/usr/bin/env python3
"""Draws the images of the program's three toolbars and writes, into the
output folder, one 24-bit BMP strip per toolbar (32 x 31 pixels per button)
and toolbars.rc, the resource script that holds the strips and the button
lists. The button lists live here, next to the pictures, so a button and its
image can never get out of step.

Every picture is a few large shapes with strong black outlines, computed per
pixel from signed distance functions with 4x4 supersampling: readable for
users with low vision, and no image editor needed. The outer edge of a shape
is never blended with the background: the background is a key colour that
the toolbar turns transparent, so a pixel is either the key or a colour of
the picture.

Usage: make_toolbars.py <output folder>
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 32, 31
SAMPLES = 4

# Transparent in the toolbar; not used by any picture.
KEY = (0x00, 0x80, 0x80)

BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
NAVY = (0x10, 0x20, 0x70)
GREY = (0xA8, 0xA8, 0xA8)
DARK_GREY = (0x50, 0x50, 0x50)
YELLOW = (0xFF, 0xE0, 0x00)
RED = (0xE0, 0x00, 0x00)
GREEN = (0x00, 0xB0, 0x00)
BLUE = (0x00, 0x30, 0xFF)
CYAN = (0x00, 0xE8, 0xFF)
MAGENTA = (0xFF, 0x00, 0xFF)
PURE_YELLOW = (0xFF, 0xFF, 0x00)
SKY = (0x80, 0xC8, 0xFF)
BROWN = (0x8B, 0x55, 0x20)

OUTLINE = 1.6  # width of the black outline, in pixels

# ---------------------------------------------------------------------------
# Signed distance functions: negative inside, in pixel units.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not exact, but good enough at this size: scaled radial distance.
    def d(x, y):
        nx, ny = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(nx, ny)
        return (k - 1.0) * min(rx, ry)
    return d


def box(x0, y0, x1, y1):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0)
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best = float('inf')
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2


def arc(cx, cy, r, thickness, start_deg, end_deg):
    """Part of a ring from start to end angle (degrees, clockwise on screen)."""
    base = ring(cx, cy, r, thickness)

    def d(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        span = (end_deg - start_deg) % 360
        if (angle - start_deg) % 360 <= span:
            return base(x, y)
        # Outside the angular range: distance to the nearer end cap.
        ends = []
        for a in (start_deg, end_deg):
            ex = cx + r * math.cos(math.radians(a))
            ey = cy + r * math.sin(math.radians(a))
            ends.append(math.hypot(x - ex, y - ey) - thickness / 2)
        return max(min(ends), 0.01)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


# ---------------------------------------------------------------------------
# A picture is a list of layers, painted in order. A layer is (shape, fill,
# outline): the outline colour covers the band of OUTLINE pixels just inside
# the shape's edge; None means no outline.


def render(layers):
    pixels = []
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape, fill, outline in layers:
                        d = shape(x, y)
                        if d < 0:
                            colour = outline if (outline is not None and d > -OUTLINE) else fill
                    if colour is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if hits * 2 >= SAMPLES * SAMPLES:
                colour = tuple(round(c / hits) for c in acc)
                # A picture pixel must never equal the key by chance.
                row.append(colour if colour != KEY else (0x00, 0x81, 0x80))
            else:
                row.append(KEY)
        pixels.append(row)
    return pixels


def outlined(shape, fill):
    return (shape, fill, BLACK)


def solid(shape, colour):
    return (shape, colour, None)


# ---------------------------------------------------------------------------
# Camera toolbar


def magnifier(sign, distance):
    """A lens with a minus or plus; a page of print below it for the near
    range, mountains for the far range."""
    cx, cy, r = 18.0, 10.5, 9.5
    layers = [
        outlined(capsule(cx + 6.0, cy + 6.0, 29.5, 27.5, 3.0), NAVY),
        solid(circle(cx, cy, r + 0.8), BLACK),
        solid(circle(cx, cy, r - 2.4), WHITE),
        solid(box(cx - 5.0, cy - 1.6, cx + 5.0, cy + 1.6), BLACK),
    ]
    if sign == '+':
        layers.append(solid(box(cx - 1.6, cy - 5.0, cx + 1.6, cy + 5.0), BLACK))
    if distance == 'near':
        layers += [
            outlined(box(0.5, 17.5, 13.5, 30.5), WHITE),
            solid(box(3.0, 20.5, 11.0, 22.2), BLACK),
            solid(box(3.0, 23.8, 11.0, 25.5), BLACK),
            solid(box(3.0, 27.1, 8.5, 28.8), BLACK),
        ]
    else:
        layers += [
            outlined(polygon([(0.2, 30.8), (7.0, 18.0), (13.8, 30.8)]), GREEN),
            outlined(polygon([(6.5, 30.8), (11.5, 22.5), (16.5, 30.8)]), DARK_GREY),
        ]
    return layers


def autofocus():
    t = 3.0
    layers = []
    for (x0, y0, sx, sy) in ((2, 2, 1, 1), (30, 2, -1, 1), (2, 29, 1, -1), (30, 29, -1, -1)):
        layers.append(solid(box(min(x0, x0 + sx * 9), min(y0, y0 + sy * t), max(x0, x0 + sx * 9),
                                max(y0, y0 + sy * t)), BLACK))
        layers.append(solid(box(min(x0, x0 + sx * t), min(y0, y0 + sy * 9), max(x0, x0 + sx * t),
                                max(y0, y0 + sy * 9)), BLACK))
    layers += [
        solid(ring(16, 15.5, 6.0, 3.0), BLACK),
        solid(circle(16, 15.5, 2.2), RED),
    ]
    return layers


def lights():
    cx, cy = 16.0, 12.5
    layers = []
    for angle in (180, 225, 270, 315, 0):
        a = math.radians(angle)
        layers.append(solid(capsule(cx + 10.0 * math.cos(a), cy + 10.0 * math.sin(a),
                                    cx + 13.0 * math.cos(a), cy + 13.0 * math.sin(a), 1.4), BLACK))
    layers += [
        outlined(box(12.0, 19.0, 20.0, 27.5), GREY),
        solid(box(12.0, 21.8, 20.0, 23.0), BLACK),
        solid(box(12.0, 24.6, 20.0, 25.8), BLACK),
        outlined(polygon([(13.5, 27.0), (18.5, 27.0), (16.0, 30.5)]), BLACK),
        outlined(circle(cx, cy, 8.0), YELLOW),
    ]
    return layers


def rotate():
    cx, cy, r = 16.0, 16.0, 9.5
    end = 330.0
    a = math.radians(end)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    # Arrowhead at the end of the arc, pointing along the clockwise direction.
    tx, ty = -math.sin(a), math.cos(a)      # tangent (clockwise on screen)
    nx, ny = math.cos(a), math.sin(a)       # outward normal
    head = [(ex + nx * 6.5, ey + ny * 6.5), (ex - nx * 6.5, ey - ny * 6.5),
            (ex + tx * 7.5, ey + ty * 7.5)]
    return [
        outlined(arc(cx, cy, r, 5.0, 60.0, end), NAVY),
        outlined(polygon(head), NAVY),
    ]


def floppy():
    return [
        outlined(polygon([(3, 2), (25, 2), (29, 6), (29, 29), (3, 29)]), NAVY),
        outlined(box(9.0, 2.0, 23.0, 11.5), GREY),
        solid(box(18.0, 4.0, 21.0, 9.5), BLACK),
        outlined(box(7.0, 16.0, 25.0, 29.0), WHITE),
        solid(box(9.5, 19.5, 22.5, 21.0), BLACK),
        solid(box(9.5, 23.5, 22.5, 25.0), BLACK),
    ]


def clipboard():
    return [
        outlined(box(4.0, 3.5, 28.0, 30.5), BROWN),
        outlined(box(7.5, 8.0, 24.5, 27.5), WHITE),
        outlined(box(10.5, 1.0, 21.5, 7.5), GREY),
        solid(box(10.0, 12.0, 22.0, 14.0), BLACK),
        solid(box(10.0, 17.0, 22.0, 19.0), BLACK),
        solid(box(10.0, 22.0, 18.0, 24.0), BLACK),
    ]


# ---------------------------------------------------------------------------
# Image-modes toolbar

PAGE = (5.0, 2.0, 27.0, 29.0)


def page(fill, line_colour, lines=True):
    layers = [outlined(box(*PAGE), fill)]
    if fill == BLACK:
        # A black page keeps a white rim, so it stands out on dark faces too.
        layers = [solid(box(*PAGE), WHITE), solid(box(PAGE[0] + 1.2, PAGE[1] + 1.2, PAGE[2] - 1.2,
                                                      PAGE[3] - 1.2), BLACK)]
    if lines:
        for y in (7.0, 12.5, 18.0, 23.5):
            right = 23.0 if y < 23 else 17.0
            layers.append(solid(box(9.0, y - 1.4, right, y + 1.4), line_colour))
    return layers


def colour_page():
    """A page with four fields of strong colour inside a black rim."""
    x0, y0, x1, y1 = 8.0, 5.5, 24.0, 25.5
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    rim = 1.2
    layers = [outlined(box(*PAGE), WHITE), solid(box(x0, y0, x1, y1), BLACK)]
    quads = ((x0 + rim, y0 + rim, mx, my, RED), (mx, y0 + rim, x1 - rim, my, GREEN),
             (x0 + rim, my, mx, y1 - rim, BLUE), (mx, my, x1 - rim, y1 - rim, PURE_YELLOW))
    for qx0, qy0, qx1, qy1, colour in quads:
        layers.append(solid(box(qx0, qy0, qx1, qy1), colour))
    return layers


def colour_pair(first, second):
    """A square split along its diagonal: the two colours of a reading mode."""
    x0, y0, x1, y1 = 2.5, 2.0, 29.5, 29.0
    inner = (x0 + 2.0, y0 + 2.0, x1 - 2.0, y1 - 2.0)
    upper = polygon([(inner[0], inner[1]), (inner[2], inner[1]), (inner[0], inner[3])])
    return [
        solid(box(x0, y0, x1, y1), BLACK),
        solid(box(*inner), second),
        solid(intersect(upper, box(*inner)), first),
        # A thin white seam between the halves keeps black-on-x readable.
        solid(intersect(capsule(inner[2], inner[1], inner[0], inner[3], 0.6), box(*inner)), WHITE),
    ]


# ---------------------------------------------------------------------------
# Aspect and split-screen toolbar

FRAME = (1.5, 4.5, 30.5, 26.5)


def picture_frame(inside):
    fx0, fy0, fx1, fy1 = FRAME
    inner = box(fx0 + 2.0, fy0 + 2.0, fx1 - 2.0, fy1 - 2.0)
    layers = [solid(box(*FRAME), BLACK), solid(inner, SKY)]
    for shape, fill, outline in inside:
        layers.append((intersect(shape, inner), fill, outline))
    return layers


def stretch():
    return picture_frame([outlined(ellipse(16.0, 15.5, 12.6, 8.6), YELLOW)])


def clip():
    return picture_frame([outlined(circle(16.0, 15.5, 11.5), YELLOW)])


def zoom():
    fx0, fy0, fx1, fy1 = FRAME
    return picture_frame([
        solid(box(fx0, fy0, 8.5, fy1), BLACK),
        solid(box(23.5, fy0, fx1, fy1), BLACK),
        outlined(circle(16.0, 15.5, 6.8), YELLOW),
    ])


def monitor(camera_part):
    """A screen whose camera part shows a picture and whose other part shows
    lines of text. camera_part is the camera's share of the screen: 'all',
    'top', 'bottom', 'left' or 'right'."""
    sx0, sy0, sx1, sy1 = 4.0, 4.5, 28.0, 20.5
    mx, my = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    layers = [
        outlined(box(12.5, 21.0, 19.5, 26.5), GREY),
        outlined(box(7.0, 25.5, 25.0, 30.0), GREY),
        solid(box(1.5, 2.0, 30.5, 23.0), BLACK),
        solid(box(sx0, sy0, sx1, sy1), WHITE),
    ]
    camera = {
        'all': (sx0, sy0, sx1, sy1),
        'top': (sx0, sy0, sx1, my),
        'bottom': (sx0, my, sx1, sy1),
        'left': (sx0, sy0, mx, sy1),
        'right': (mx, sy0, sx1, sy1),
    }[camera_part]
    desktop = {
        'all': None,
        'top': (sx0, my, sx1, sy1),
        'bottom': (sx0, sy0, sx1, my),
        'left': (mx, sy0, sx1, sy1),
        'right': (sx0, sy0, mx, sy1),
    }[camera_part]
    if desktop:
        dx0, dy0, dx1, dy1 = desktop
        y = dy0 + 2.5
        while y + 1.0 <= dy1 - 1.5:
            layers.append(solid(box(dx0 + 2.0, y, dx1 - 2.0, y + 1.6), BLACK))
            y += 3.2
    cx0, cy0, cx1, cy1 = camera
    layers.append(solid(box(cx0, cy0, cx1, cy1), NAVY))
    r = min(cx1 - cx0, cy1 - cy0) / 2 - 1.5
    layers.append(outlined(circle((cx0 + cx1) / 2, (cy0 + cy1) / 2, max(r, 2.5)), YELLOW))
    if desktop:
        # The seam between camera and desktop, drawn thick.
        if camera_part in ('top', 'bottom'):
            layers.append(solid(box(sx0, my - 1.0, sx1, my + 1.0), BLACK))
        else:
            layers.append(solid(box(mx - 1.0, sy0, mx + 1.0, sy1), BLACK))
    return layers


# ---------------------------------------------------------------------------
# The toolbars: resource id, file name and the buttons in order; 0 is a
# separator. Each button names its command id and its picture.

TOOLBARS = [
    (230, 'toolbar_camera.bmp', [
        (32907, 'Zoom out (near)', lambda: magnifier('-', 'near')),
        (32908, 'Zoom in (near)', lambda: magnifier('+', 'near')),
        0,
        (32909, 'Zoom out (far)', lambda: magnifier('-', 'far')),
        (32910, 'Zoom in (far)', lambda: magnifier('+', 'far')),
        0,
        (32801, 'Autofocus', autofocus),
        (32803, 'Lights', lights),
        0,
        (42003, 'Rotate', rotate),
        0,
        (33002, 'Snapshot to file', floppy),
        (139, 'Snapshot to clipboard', clipboard),
    ]),
    (231, 'toolbar_image_modes.bmp', [
        (32814, 'Color mode', colour_page),
        (32812, 'Positive reading', lambda: page(WHITE, BLACK)),
        (32813, 'Negative reading', lambda: page(BLACK, WHITE)),
        0,
        (32826, 'Black and white', lambda: colour_pair(BLACK, WHITE)),
        (32827, 'Black and red', lambda: colour_pair(BLACK, RED)),
        (32828, 'Black and green', lambda: colour_pair(BLACK, GREEN)),
        (32832, 'Black and blue', lambda: colour_pair(BLACK, BLUE)),
        (32833, 'Black and cyan', lambda: colour_pair(BLACK, CYAN)),
        (32829, 'Black and yellow', lambda: colour_pair(BLACK, PURE_YELLOW)),
        (32834, 'Black and magenta', lambda: colour_pair(BLACK, MAGENTA)),
        (32830, 'Blue and yellow', lambda: colour_pair(BLUE, PURE_YELLOW)),
    ]),
    (232, 'toolbar_aspect.bmp', [
        (32785, 'Stretch', stretch),
        (32786, 'Clip', clip),
        (32787, 'Zoom', zoom),
        0,
        (40236, 'No splitscreen', lambda: monitor('all')),
        (40235, 'Camera top', lambda: monitor('top')),
        (40234, 'Camera bottom', lambda: monitor('bottom')),
        (40233, 'Camera left', lambda: monitor('left')),
        (40232, 'Camera right', lambda: monitor('right')),
    ]),
]


def bmp_strip(images):
    """A bottom-up 24-bit BMP with the images side by side."""
    width = WIDTH * len(images)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(HEIGHT)):
        row = bytearray()
        for image in images:
            for r, g, b in image[y]:
                row += bytes((b, g, r))
        row += bytes(stride - len(row))
        data += row
    info = struct.pack('<IiiHHIIiiII', 40, width, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + bytes(data)


def resource_script():
    lines = [
        '// Generated by resources/tools/make_toolbars.py: the toolbars of the',
        '// program. Each toolbar is a BITMAP strip and an ORVEL_TOOLBAR list of',
        '// words: format version, image width, image height, number of items,',
        '// then the command id of every item (0 for a separator).',
        '',
    ]
    r, g, b = KEY
    lines.append('// Transparent colour of the strips: RGB(%d, %d, %d).' % (r, g, b))
    lines.append('')
    for resource_id, file_name, buttons in TOOLBARS:
        lines.append('%d BITMAP "%s"' % (resource_id, file_name))
        lines.append('%d ORVEL_TOOLBAR' % resource_id)
        lines.append('BEGIN')
        words = [1, WIDTH, HEIGHT, len(buttons)] + [0 if b == 0 else b[0] for b in buttons]
        lines.append('    ' + ', '.join(str(w) for w in words))
        lines.append('END')
        lines.append('')
    return '\n'.join(lines)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_toolbars.py <output folder>')
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for _, file_name, buttons in TOOLBARS:
        images = [render(b[2]()) for b in buttons if b != 0]
        with open(os.path.join(out_dir, file_name), 'wb') as f:
            f.write(bmp_strip(images))
    with open(os.path.join(out_dir, 'toolbars.rc'), 'w', newline='\n') as f:
        f.write(resource_script())


if __name__ == '__main__':
    main()
