"""Measures the committed drawings from their pixels (run inside Blender,
which brings numpy):

    blender -b --factory-startup -noaudio -P tools/pictures/measure.py

prints the share of each drawing's ink that all eighteen share, where the
keyed end's face is drawn, and the ellipse on which the web's hole travels,
fitted to where the hole is found in the drawings that show it whole.
"""

import math
import os

import bpy
import numpy as np

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = 0.5  # darker than mid-grey


def load(e):
    img = bpy.data.images.load(os.path.join(ASSETS, "image1_%02d.jpg" % e))
    w, h = img.size
    px = np.empty(w * h * 4, dtype=np.float32)
    img.pixels.foreach_get(px)
    grey = px.reshape(h, w, 4)[::-1, :, 1]  # Blender stores rows bottom up
    bpy.data.images.remove(img)
    return grey < INK


def thicken(ink):
    out = ink.copy()
    out[1:, :] |= ink[:-1, :]
    out[:-1, :] |= ink[1:, :]
    wide = out.copy()
    wide[:, 1:] |= out[:, :-1]
    wide[:, :-1] |= out[:, 1:]
    return wide


def outline_score(ink, cx, cy, a, b, samples=90):
    t = np.linspace(0.0, 2.0 * math.pi, samples, endpoint=False)
    x = np.round(cx + a * np.cos(t)).astype(int)
    y = np.round(cy + b * np.sin(t)).astype(int)
    ok = (x >= 0) & (y >= 0) & (x < ink.shape[1]) & (y < ink.shape[0])
    return ink[y[ok], x[ok]].sum() / samples


def best_ellipse(ink, centres, sizes):
    return max((outline_score(ink, cx, cy, a, b), cx, cy, a, b)
               for cx, cy in centres for a, b in sizes)


def main():
    drawings = {e: load(e) for e in range(1, 19)}
    common = np.logical_and.reduce(list(drawings.values()))
    shares = [common.sum() / d.sum() for d in drawings.values()]
    print("ink shared by all eighteen: %.3f to %.3f of each drawing's ink (mean %.3f)"
          % (min(shares), max(shares), sum(shares) / len(shares)))

    # The end face, drawing by drawing: the keyway's notch breaks its rim in
    # a different place in each.
    centres = [(x, y) for x in range(322, 337) for y in range(133, 148)]
    sizes = [(a / 2, b / 2) for a in range(42, 53) for b in range(31, 42)]
    found = np.array([best_ellipse(thicken(ink), centres, sizes)
                      for ink in drawings.values()])
    score, cx, cy, a, b = np.median(found, axis=0)
    print("keyed end face (median of the eighteen): %.0f x %.0f px centred at (%.0f, %.0f); "
          "centres range x %.0f..%.0f, y %.0f..%.0f; %.0f%% of the rim on ink"
          % (2 * a, 2 * b, cx, cy, found[:, 1].min(), found[:, 1].max(),
             found[:, 2].min(), found[:, 2].max(), 100 * score))

    # The hole: its counterbore rim, about 39 x 30 px, searched near the
    # travel it must have; kept where the rim lies on ink nearly all round.
    rows = []
    for e, ink in drawings.items():
        wide = thicken(ink)
        phi = math.radians(45.0 + 20.0 * (e - 1))
        guess = (329 + 63 * math.cos(phi), 193 - 48 * math.sin(phi))
        centres = [(guess[0] + dx, guess[1] + dy) for dx in range(-8, 9) for dy in range(-8, 9)]
        score, hx, hy, _, _ = best_ellipse(wide, centres, [(19.5, 15.0)])
        if score > 0.95:
            rows.append((phi, hx, hy))
    # x = cx + A cos(phi), y = cy - B sin(phi): two linear least-squares fits.
    phis = np.array([r[0] for r in rows])
    xs = np.array([r[1] for r in rows])
    ys = np.array([r[2] for r in rows])
    (cx, A), *_ = np.linalg.lstsq(np.c_[np.ones_like(phis), np.cos(phis)], xs, rcond=None)
    (cy, B), *_ = np.linalg.lstsq(np.c_[np.ones_like(phis), -np.sin(phis)], ys, rcond=None)
    print("web hole found whole in %d drawings; it travels on an ellipse %.0f x %.0f px "
          "centred at (%.0f, %.0f)" % (len(rows), 2 * A, 2 * B, cx, cy))


main()
