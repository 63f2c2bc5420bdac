"""Solid-modelling helpers for the picture scripts (run inside Blender).

Every part is built from three kinds of primitive, all closed meshes:
lathe (a profile turned about an axis), prism (a 2D outline extruded) and
box, and combined with Blender's exact boolean solver. Parts that are one
piece of metal are fused into one mesh, because Freestyle draws no line where
two separate meshes merely pass into each other.
"""

import math

import bmesh
import bpy
from mathutils import Matrix, Vector

SEGMENTS = 96
_lathe_count = [0]  # facets round a full circle: smooth silhouettes at our scale


def frame(origin=(0.0, 0.0, 0.0), axis=(0.0, 0.0, 1.0), spin=0.0):
    """Matrix whose local Z runs along `axis` from `origin`.

    `spin` turns the local X about that axis; for a horizontal axis local X
    starts out horizontal and local Y points up (world +Z), so profiles and
    outlines can be laid out in a predictable way.
    """
    z = Vector(axis).normalized()
    up = Vector((0.0, 0.0, 1.0))
    if abs(z.dot(up)) > 0.999:
        x = Vector((1.0, 0.0, 0.0))
    else:
        x = up.cross(z).normalized()  # horizontal, perpendicular to the axis
    y = z.cross(x)
    rot = Matrix((x, y, z)).transposed()
    m = rot.to_4x4() @ Matrix.Rotation(spin, 4, "Z")
    m.translation = Vector(origin)
    return m


def _object(name, bm):
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    return ob


def lathe(name, profile, matrix=Matrix(), segments=SEGMENTS, sweep=None):
    """Turns a closed profile of (axial, radius) points about local Z.

    Points with radius 0 lie on the axis and are shared by all the turns.
    `sweep` = (start, end) angles in radians makes an open sector closed by
    two flat faces instead of a full turn.
    """
    bm = bmesh.new()
    full = sweep is None
    a0, a1 = (0.0, 2.0 * math.pi) if full else sweep
    if full:
        # Each turned part starts its facets at its own angle, so that no two
        # parts have vertices on one another's edges, which upsets booleans.
        _lathe_count[0] += 1
        a0 += 2.0 * math.pi / segments * ((0.618034 * _lathe_count[0]) % 1.0)
        a1 = a0 + 2.0 * math.pi
    steps = segments if full else max(2, int(round(segments * (a1 - a0) / (2 * math.pi))))
    count = steps if full else steps + 1
    axis_verts = {}
    rings = []
    for k in range(count):
        t = a0 + (a1 - a0) * k / steps
        ring = []
        for i, (a, r) in enumerate(profile):
            if r == 0.0:
                if i not in axis_verts:
                    axis_verts[i] = bm.verts.new(matrix @ Vector((0.0, 0.0, a)))
                ring.append(axis_verts[i])
            else:
                ring.append(bm.verts.new(matrix @ Vector((r * math.cos(t), r * math.sin(t), a))))
        rings.append(ring)
    n = len(profile)
    pairs = [(rings[k], rings[(k + 1) % count]) for k in range(count if full else count - 1)]
    for ring_a, ring_b in pairs:
        for i in range(n):
            j = (i + 1) % n
            quad = [ring_a[i], ring_a[j], ring_b[j], ring_b[i]]
            unique = []
            for v in quad:
                if v not in unique:
                    unique.append(v)
            if len(unique) >= 3:
                bm.faces.new(unique)
    if not full:
        for ring in (rings[0], rings[-1]):
            unique = []
            for v in ring:
                if v not in unique:
                    unique.append(v)
            bm.faces.new(unique)
    return _object(name, bm)


def prism(name, outline, z0, z1, matrix=Matrix()):
    """Extrudes a simple closed 2D outline (x, y) from local z0 to z1."""
    bm = bmesh.new()
    bottom = [bm.verts.new(matrix @ Vector((x, y, z0))) for x, y in outline]
    top = [bm.verts.new(matrix @ Vector((x, y, z1))) for x, y in outline]
    bm.faces.new(bottom)
    bm.faces.new(top)
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([bottom[i], bottom[j], top[j], top[i]])
    return _object(name, bm)


def box(name, lo, hi, matrix=Matrix()):
    """Axis-aligned box (in the local frame of `matrix`) from corner lo to hi."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    return prism(name, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], z0, z1, matrix)


def cylinder(name, radius, a0, a1, matrix=Matrix(), segments=SEGMENTS):
    """Solid round bar along local Z from a0 to a1."""
    return lathe(name, [(a0, 0.0), (a0, radius), (a1, radius), (a1, 0.0)], matrix, segments)


def circle(cx, cy, r, start=0.0, end=2.0 * math.pi, segments=SEGMENTS):
    steps = max(2, int(round(segments * abs(end - start) / (2 * math.pi))))
    return [(cx + r * math.cos(start + (end - start) * k / steps),
             cy + r * math.sin(start + (end - start) * k / steps)) for k in range(steps + 1)]


def convex_hull(points):
    """Andrew's monotone chain; counter-clockwise outline."""
    pts = sorted(set((round(x, 9), round(y, 9)) for x, y in points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def _boolean(target, tools, operation):
    # One tool at a time, each result triangulated before the next: fed the
    # solver's n-gons, a following boolean has been seen to drop faces.
    for tool in tools:
        mod = target.modifiers.new("bool", "BOOLEAN")
        mod.operation = operation
        mod.solver = "EXACT"
        mod.object = tool
        depsgraph = bpy.context.evaluated_depsgraph_get()
        mesh = bpy.data.meshes.new_from_object(target.evaluated_get(depsgraph))
        bm = bmesh.new()
        bm.from_mesh(mesh)
        bmesh.ops.triangulate(bm, faces=bm.faces)
        bm.to_mesh(mesh)
        bm.free()
        old = target.data
        target.modifiers.clear()
        target.data = mesh
        bpy.data.meshes.remove(old)
        bpy.data.objects.remove(tool, do_unlink=True)
    return target


def fuse(target, *tools):
    """Union of target and tools into target; the tools are consumed."""
    return _boolean(target, tools, "UNION")


def cut(target, *tools):
    """Removes the tools from target; the tools are consumed."""
    return _boolean(target, tools, "DIFFERENCE")


def place(ob, location=(0.0, 0.0, 0.0), angle=0.0):
    """Puts a part modelled about the world origin at `location`, turned
    `angle` radians about the upright axis."""
    ob.matrix_world = Matrix.Translation(Vector(location)) @ Matrix.Rotation(angle, 4, "Z")


def empty_cycles_scene(width, height, samples):
    """The current scene emptied and set to render `width` x `height` with
    Cycles on the CPU, without denoising (Debian's Blender has none), with
    a fixed seed so that renders repeat exactly, into an uncompressed Targa
    file, colours passed through as they are (view transform Standard)."""
    scene = bpy.context.scene
    for ob in list(bpy.data.objects):
        bpy.data.objects.remove(ob, do_unlink=True)
    r = scene.render
    r.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.use_adaptive_sampling = False
    scene.cycles.seed = 0
    r.resolution_x, r.resolution_y, r.resolution_percentage = width, height, 100
    r.pixel_aspect_x = r.pixel_aspect_y = 1.0
    r.image_settings.file_format = "TARGA_RAW"
    r.image_settings.color_mode = "RGB"
    r.use_freestyle = False
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    scene.view_settings.exposure = 0.0
    scene.view_settings.gamma = 1.0
    scene.display_settings.display_device = "sRGB"
    return scene
