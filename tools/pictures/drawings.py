"""The eighteen line drawings of the cross engine (run inside Blender).

    blender -b --factory-startup -noaudio -P drawings.py -- OUTDIR

writes OUTDIR/drawing_01.tga ... drawing_18.tga: drawing e shows the crank
turned 20 * (e - 1) degrees counter-clockwise (seen from the keyed end) from
its place in drawing 1, where it points along the upper-right cylinder.

Units are millimetres. World Z is the crankshaft's axis, its keyed end up;
the four cylinders lie in the plane Z = 0 at 45, 135, 225 and 315 degrees
from world X. The camera is orthographic, 50 degrees above that plane,
looking towards +Y, so a circle in the plane comes out sin 50 = 0.77 times
as high as wide and the keyed end stands up the page towards the viewer.
"""

import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solids as S  # noqa: E402

# --- main dimensions -------------------------------------------------------
CRANK_RADIUS = 16.0      # throw; the web's hole travels on this circle
ROD_LENGTH = 60.0        # big-end centre to gudgeon-pin centre
BORE = 28.0
SHAFT_RADIUS = 6.0       # keyed end
SHAFT_TOP = 35.0         # keyed end face
WEB_BOTTOM, WEB_TOP = 8.0, 14.0
CYLINDER_ANGLES = [math.radians(a) for a in (45.0, 135.0, 225.0, 315.0)]
FIRST_CRANK_ANGLE = math.radians(45.0)  # drawing 1: towards the upper right
STEP = math.radians(20.0)

# --- picture ---------------------------------------------------------------
WIDTH, HEIGHT = 633, 536
PIXELS_PER_MM = 126.0 / (2.0 * CRANK_RADIUS)  # hole ellipse 126 px wide
ELEVATION = math.radians(50.0)
KEYED_END_PIXEL = (329.0, 140.0)  # where the end face's centre is drawn


def piston_pin_distance(phi):
    """Slider-crank: gudgeon pin's distance from the shaft axis when the crank
    stands `phi` from the cylinder's axis."""
    r, l = CRANK_RADIUS, ROD_LENGTH
    return r * math.cos(phi) + math.sqrt(l * l - (r * math.sin(phi)) ** 2)


# --- parts, each modelled for the cylinder along +X / the crank along +X ---

def crank():
    """Shaft, both webs and the crank pin: one forging, pointing along +X."""
    pin_x = CRANK_RADIUS
    lower_journal = S.cylinder("crank", 8.0, -32.0, -13.5)
    lower_web = S.prism("lower_web", S.convex_hull(
        S.circle(pin_x, 0, 9.0) + S.circle(0, 0, 24.0, math.radians(110), math.radians(250))
        + S.circle(0, 0, 10.0)), -14.0, -8.0)
    pin = S.cylinder("crank_pin", 6.0, -8.5, 8.5, Matrix.Translation((pin_x, 0, 0)))
    upper_web = S.prism("upper_web", S.convex_hull(
        S.circle(0, 0, 11.0) + S.circle(0, 0, 27.0, math.radians(-38), math.radians(38))),
        WEB_BOTTOM, WEB_TOP)
    shaft = S.lathe("shaft", [(WEB_TOP - 0.5, 0.0), (WEB_TOP - 0.5, 9.5), (17.0, 9.5),
                              (17.0, SHAFT_RADIUS), (SHAFT_TOP - 0.6, SHAFT_RADIUS),
                              (SHAFT_TOP, SHAFT_RADIUS - 0.6), (SHAFT_TOP, 0.0)])
    body = S.fuse(lower_journal, lower_web, pin, upper_web, shaft)
    counterbore = S.cylinder("cb", 5.0, WEB_TOP - 2.0, WEB_TOP + 1.0,
                             Matrix.Translation((pin_x, 0, 0)))
    hole = S.cylinder("hole", 3.0, -6.0, WEB_TOP + 1.0, Matrix.Translation((pin_x, 0, 0)))
    keyway = S.box("keyway", (SHAFT_RADIUS - 2.5, -2.0, SHAFT_TOP - 10.0),
                   (SHAFT_RADIUS + 1.0, 2.0, SHAFT_TOP + 1.0))
    return S.cut(body, counterbore, hole, keyway)


def rod():
    """Connecting rod with a slipper big end, big-end centre at the origin."""
    shoe = S.lathe("rod", [(-3.0, 6.05), (-3.0, 8.8), (3.0, 8.8), (3.0, 6.05)],
                   sweep=(math.radians(-28), math.radians(28)))
    shank = S.prism("shank", [(7.0, -3.6), (ROD_LENGTH - 4.0, -2.6),
                              (ROD_LENGTH - 4.0, 2.6), (7.0, 3.6)], -2.4, 2.4)
    eye = S.cylinder("eye", 5.5, -3.0, 3.0, Matrix.Translation((ROD_LENGTH, 0, 0)))
    body = S.fuse(shoe, shank, eye)
    # I-section: a shallow web recess on each face of the shank.
    recesses = [S.prism("recess", [(11.0, -2.2), (ROD_LENGTH - 8.0, -1.4),
                                   (ROD_LENGTH - 8.0, 1.4), (11.0, 2.2)], z0, z0 + 1.0)
                for z0 in (1.6, -2.6)]
    return S.cut(body, S.cylinder("bore", 3.05, -4.0, 4.0,
                                  Matrix.Translation((ROD_LENGTH, 0, 0))), *recesses)


def retaining_ring(name, z0, z1):
    return S.lathe(name, [(z0, 6.05), (z0, 10.5), (z1, 10.5), (z1, 6.05)])


def piston():
    """Piston with its gudgeon pin, pin centre at the origin, crown towards
    +X, cut open above Z = 4 so that the small end shows."""
    axis = S.frame(axis=(1, 0, 0))
    r, ri = BORE / 2 - 0.4, BORE / 2 - 2.4
    crown, skirt = 10.0, -12.0
    profile = [(skirt, ri), (skirt, r)]
    for groove in (crown - 5.0, crown - 2.6):  # two ring grooves
        profile += [(groove, r), (groove, r - 1.0), (groove + 1.2, r - 1.0), (groove + 1.2, r)]
    profile += [(crown, r), (crown, 0.0), (crown - 3.5, 0.0), (crown - 3.5, ri)]
    body = S.lathe("piston", profile, axis)
    boss_top = S.cylinder("boss_top", 4.5, 3.4, ri + 1.0)
    boss_bottom = S.cylinder("boss_bottom", 4.5, -ri - 1.0, -3.4)
    pin = S.cylinder("gudgeon", 2.9, -ri - 1.0, ri + 1.0)
    body = S.fuse(body, boss_top, boss_bottom, pin)
    return S.cut(body, S.box("open", (-30, -30, 4.0), (30, 30, 30)))


CASE_RADIUS = 45.0       # crankcase drum, flattened at the seats
PAD = 40.0               # cylinder seat, distance from the shaft axis
CUT_END = 80.0           # cylinders open from the crankcase out to here
FINS_START = 62.0
HEAD_END = 104.0


def barrel():
    """Finned cylinder with its head and square flange, along +X from the
    shaft axis, its upper half cut away over the piston's travel."""
    axis = S.frame(axis=(1, 0, 0))
    bore, wall, fin = BORE / 2, BORE / 2 + 3.5, BORE / 2 + 14.0
    profile = [(PAD - 9.0, bore), (PAD - 9.0, wall)]
    a = FINS_START
    while a + 1.5 < HEAD_END:
        profile += [(a, wall), (a, fin), (a + 1.5, fin), (a + 1.5, wall)]
        a += 3.8
    chamber = 88.0
    profile += [(HEAD_END, wall), (HEAD_END, 0.0), (chamber + 3.0, 0.0),
                (chamber + 1.5, bore - 4.0), (chamber, bore)]
    body = S.lathe("barrel", profile, axis)
    half = wall + 3.5
    # The flange's hole stays inside the barrel's wall, so that the union
    # leaves no seam in the bore.
    # 0.05 short of the seat, so that a check for crossing parts stays quiet.
    flange = S.cut(S.box("flange", (PAD + 0.05, -half, -half), (PAD + 4.0, half, half)),
                   S.cylinder("flange_hole", wall - 0.5, PAD - 1.0, PAD + 5.0, axis))
    nuts = [S.prism("nut", S.circle(0, 0, 2.8, 0, 2 * math.pi, 6)[:-1], 0, 3.5,
                    S.frame((PAD + 4.0, y, z), (1, 0, 0), math.radians(30)))
            for y in (-half + 3.6, half - 3.6) for z in (-half + 3.6, half - 3.6)]
    body = S.fuse(body, flange, *nuts)
    # Upper half open from the crankcase out through the first fins; the
    # head's last fins stay whole over the combustion chamber.
    return S.cut(body, S.box("open", (0.0, -40.0, 0.0), (CUT_END, 40.0, 60.0)))


def spark_plug():
    """Plug screwed into the head's end, along +X."""
    axis = S.frame(axis=(1, 0, 0))
    a = HEAD_END + 0.05
    hex_nut = S.prism("plug", S.circle(0, 0, 5.5, 0, 2 * math.pi, 6)[:-1], a, a + 4.0, axis)
    rest = S.lathe("insulator", [(a + 3.5, 0.0), (a + 3.5, 3.6), (a + 6.0, 3.6), (a + 7.0, 3.0),
                                 (a + 13.0, 3.0), (a + 13.0, 1.6), (a + 16.0, 1.6),
                                 (a + 16.0, 0.0)], axis)
    return S.fuse(hex_nut, rest)


def crankcase():
    """Thick drum with a flat seat for each cylinder, open over the crank:
    cut down to the rods' plane over the cylinders, to 4 above it in front
    and to 16 at the back, so that the cut faces step."""
    axes = [S.frame(axis=(math.cos(a), math.sin(a), 0)) for a in CYLINDER_ANGLES]
    body = S.cylinder("crankcase", CASE_RADIUS, -22.0, 18.0)
    seats = [S.box("seat", (PAD, -60.0, -60.0), (PAD + 20.0, 60.0, 60.0),
                   Matrix.Rotation(a, 4, "Z")) for a in CYLINDER_ANGLES]
    inside = [S.cylinder("cavity", 30.0, -17.0, 30.0),
              S.cylinder("journal", 8.2, -40.0, 0.0)]
    bores = [S.cylinder("spigot_bore", BORE / 2 + 3.7, 0.0, 50.0, m) for m in axes]
    half = BORE / 2 + 8.5
    openings = [S.box("top", (-100, -100, 16.0), (100, 100, 100)),
                S.box("front", (-100, -100, 4.0), (100, 0.0, 100))]
    openings += [S.box("over_bore", (24.0, -half, 0.0), (54.0, half, 60.0),
                       Matrix.Rotation(a, 4, "Z")) for a in CYLINDER_ANGLES]
    return S.cut(body, *seats, *inside, *bores, *openings)


# --- scene -----------------------------------------------------------------

def setup_scene():
    scene = S.empty_cycles_scene(WIDTH, HEIGHT, samples=16)
    white = bpy.data.materials.new("paper")
    white.use_nodes = True
    nodes = white.node_tree.nodes
    nodes.clear()
    emit = nodes.new("ShaderNodeEmission")
    emit.inputs["Color"].default_value = (1, 1, 1, 1)
    emit.inputs["Strength"].default_value = 1.0
    out = nodes.new("ShaderNodeOutputMaterial")
    white.node_tree.links.new(emit.outputs[0], out.inputs[0])

    world = bpy.data.worlds.new("paper")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (1, 1, 1, 1)
    bg.inputs["Strength"].default_value = 1.0
    scene.world = world

    scene.cycles.max_bounces = 0
    r = scene.render
    r.filter_size = 1.2
    r.use_freestyle = True
    r.line_thickness_mode = "ABSOLUTE"
    r.line_thickness = 1.0
    fs = scene.view_layers[0].freestyle_settings
    fs.crease_angle = math.radians(140.0)
    fs.use_culling = False
    # Outlines a little heavier than the edges inside them, as a draughtsman
    # would ink them.
    outline = fs.linesets[0]
    crease = fs.linesets.new("creases")
    for lineset, width in ((outline, 2.0), (crease, 1.3)):
        lineset.select_by_visibility = True
        lineset.visibility = "VISIBLE"
        lineset.select_by_edge_types = True
        lineset.select_silhouette = lineset is outline
        lineset.select_border = lineset is outline
        lineset.select_crease = lineset is crease
        if lineset is crease:
            lineset.linestyle = bpy.data.linestyles.new("thin")
        style = lineset.linestyle
        style.color = (0, 0, 0)
        style.thickness = width
        style.thickness_position = "CENTER"
        style.chaining = "PLAIN"
    return scene, white


def setup_camera(scene):
    cam_data = bpy.data.cameras.new("camera")
    cam_data.type = "ORTHO"
    cam_data.sensor_fit = "HORIZONTAL"
    cam_data.ortho_scale = WIDTH / PIXELS_PER_MM
    cam_data.clip_start, cam_data.clip_end = 1.0, 2000.0
    cam = bpy.data.objects.new("camera", cam_data)
    scene.collection.objects.link(cam)
    tilt = math.pi / 2 - ELEVATION
    rot = Matrix.Rotation(tilt, 3, "X")
    right, up, back = rot.col[0], rot.col[1], rot.col[2]
    end_face = Vector((0.0, 0.0, SHAFT_TOP))
    u, v = KEYED_END_PIXEL
    # An orthographic camera maps p to (W/2 + s (p-c).right, H/2 - s (p-c).up).
    along_right = end_face.dot(right) - (u - WIDTH / 2) / PIXELS_PER_MM
    along_up = end_face.dot(up) - (HEIGHT / 2 - v) / PIXELS_PER_MM
    location = right * along_right + up * along_up + back * 800.0
    cam.matrix_world = Matrix.Translation(location) @ rot.to_4x4()
    scene.camera = cam


class Engine:
    """All the parts, the fixed ones in place; pose() sets the moving ones."""

    def __init__(self, material):
        cylinders = [barrel() for _ in CYLINDER_ANGLES]
        plugs = [spark_plug() for _ in CYLINDER_ANGLES]
        for ob, a in zip(cylinders + plugs, CYLINDER_ANGLES + CYLINDER_ANGLES):
            S.place(ob, angle=a)
        self.fixed = [crankcase()] + cylinders + plugs
        self.shaft = crank()
        self.rods = [rod() for _ in CYLINDER_ANGLES]
        self.pistons = [piston() for _ in CYLINDER_ANGLES]
        self.rings = [retaining_ring("ring_top", 3.1, 4.6),
                      retaining_ring("ring_bottom", -4.6, -3.1)]
        for ob in self.parts():
            ob.data.materials.append(material)

    def parts(self):
        return self.fixed + [self.shaft] + self.rods + self.pistons + self.rings

    def pose(self, e):
        """Crank as in drawing e; every piston placed by its rod."""
        theta = FIRST_CRANK_ANGLE + STEP * (e - 1)
        pin = Vector((CRANK_RADIUS * math.cos(theta), CRANK_RADIUS * math.sin(theta), 0.0))
        S.place(self.shaft, angle=theta)
        for ring in self.rings:
            S.place(ring, location=pin)
        for rod_ob, piston_ob, a in zip(self.rods, self.pistons, CYLINDER_ANGLES):
            x = piston_pin_distance(theta - a)
            gudgeon = Vector((x * math.cos(a), x * math.sin(a), 0.0))
            d = gudgeon - pin
            S.place(rod_ob, location=pin, angle=math.atan2(d.y, d.x))
            S.place(piston_ob, location=gudgeon, angle=a)


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    outdir = args[0]
    frames = [int(a) for a in args[1:]] or list(range(1, 19))  # a few, while modelling
    os.makedirs(outdir, exist_ok=True)
    scene, white = setup_scene()
    setup_camera(scene)
    engine = Engine(white)
    for e in frames:
        engine.pose(e)
        scene.render.filepath = os.path.join(outdir, "drawing_%02d.tga" % e)
        bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    main()
