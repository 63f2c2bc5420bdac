"""Checks the engine model behind the drawings (run inside Blender):

    blender -b --factory-startup -noaudio -P check.py

prints, for the camera of the drawings, where the keyed end face and the
web's hole come out in pixels; for each of the eighteen crank positions,
any two parts whose surfaces cross; and the same for the colour picture's
cylinder unit.
"""

import math
import os
import sys
from itertools import combinations

import bpy
from bpy_extras.object_utils import world_to_camera_view
from mathutils import Vector
from mathutils.bvhtree import BVHTree

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cutaway as C  # noqa: E402
import drawings as D  # noqa: E402


def pixel(scene, point):
    v = world_to_camera_view(scene, scene.camera, Vector(point))
    return v.x * D.WIDTH, (1.0 - v.y) * D.HEIGHT


def ellipse(scene, radius, z, centre=(0.0, 0.0)):
    pts = [pixel(scene, (centre[0] + radius * math.cos(t), centre[1] + radius * math.sin(t), z))
           for t in (2 * math.pi * k / 360 for k in range(360))]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, max(xs) - min(xs), max(ys) - min(ys))


def crossings(parts):
    """Pairs of parts whose surfaces cross, with how many triangle pairs and
    where the first one lies."""
    bpy.context.view_layer.update()
    trees = {}
    for ob in parts:
        verts = [ob.matrix_world @ v.co for v in ob.data.vertices]
        trees[ob.name] = BVHTree.FromPolygons(verts, [p.vertices for p in ob.data.polygons])
    found = []
    for a, b in combinations(sorted(trees), 2):
        pairs = trees[a].overlap(trees[b])
        if pairs:
            ob = bpy.data.objects[a]
            where = ob.matrix_world @ ob.data.polygons[pairs[0][0]].center
            found.append((a, b, len(pairs), tuple(round(c, 1) for c in where)))
    return found


def main():
    scene, white = D.setup_scene()
    D.setup_camera(scene)
    engine = D.Engine(white)
    print("end face centre (%.1f, %.1f), %.1f x %.1f px" %
          ellipse(scene, D.SHAFT_RADIUS, D.SHAFT_TOP))
    print("web hole travels on centre (%.1f, %.1f), %.1f x %.1f px" %
          ellipse(scene, D.CRANK_RADIUS, D.WEB_TOP))
    for e in range(1, 19):
        engine.pose(e)
        bpy.context.view_layer.update()
        crossing = crossings(engine.parts())
        theta = math.degrees(D.FIRST_CRANK_ANGLE + D.STEP * (e - 1)) % 360
        print("drawing %2d crank %5.1f deg: %s" % (e, theta, crossing or "no parts cross"))
    for ob in engine.parts():
        bpy.data.objects.remove(ob, do_unlink=True)
    unit = [C.tube(), C.piston(), C.crank(), C.pin(), C.link(), C.claw(), C.end_cap()]
    print("colour picture's unit: %s" % (crossings(unit) or "no parts cross"))


main()
