"""The colour picture: one cylinder unit cut open lengthwise (run inside
Blender).

    blender -b --factory-startup -noaudio -P cutaway.py -- OUTDIR

writes OUTDIR/cutaway.tga, 800 x 600, rendered with Cycles on the CPU.

Units are millimetres. The tube's axis is world X (the end cap at +X), the
crank's shaft stands along world Z at the origin; the front of the unit
(towards the camera, -Y) is cut away. The camera looks down from the front
right, so the axis runs from the lower left of the picture to the upper right.

Lighting: a uniform sky gives every face its own colour times the sky's
strength; a sun adds the rest, so a face turned full to the sun comes out in
exactly the colour given for its part, and curved faces shade smoothly.
Camera rays see plain white instead of the sky.
"""

import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solids as S  # noqa: E402

WIDTH, HEIGHT = 800, 600
SKY = 0.55       # share of a part's colour that the sky alone gives
SAMPLES = int(os.environ.get("CUTAWAY_SAMPLES", "256"))

COLOURS = {  # sRGB, as the parts should come out
    "tube": (85, 172, 129),
    "piston": (129, 173, 0),
    "crank": (255, 127, 0),
    "link": (254, 0, 0),
    "cap": (0, 63, 255),
}

X_AXIS = S.frame(axis=(1, 0, 0))
BORE = 22.0
ECCENTRIC = (-4.0, 0.0)   # crank disc centre, off the shaft axis
PIN = (34.0, 0.0)         # small hollow pin


def front_half(x0=-200.0, x1=200.0):
    """Everything in front of the vertical plane through the tube's axis."""
    return S.box("front", (x0, -100.0, -100.0), (x1, 0.0, 100.0))


def tube():
    profile = [(-120.0, BORE), (-120.0, 40.0), (-113.0, 40.0), (-113.0, 35.0),
               (-107.0, 35.0), (-107.0, 30.0), (46.0, 30.0), (46.0, 35.0),
               (53.0, 35.0), (53.0, 42.0), (60.0, 42.0), (60.0, BORE)]
    body = S.lathe("tube", profile, X_AXIS)
    body = S.cut(body, S.cylinder("shaft_hole", 9.0, 0.0, 50.0))
    return S.cut(body, front_half())


def piston():
    """Hollow piston, closed end towards the lower-left end of the tube, with
    the frame that reaches from its open end towards the crank."""
    r = BORE - 0.3
    profile = [(-104.0, 0.0), (-104.0, r), (-72.0, r), (-72.0, r - 4.0),
               (-98.0, r - 4.0), (-98.0, 0.0)]
    body = S.lathe("piston", profile, X_AXIS)
    bars = [S.box("bar", (-76.0, -3.0, z0), (-30.0, 3.0, z0 + 4.0)) for z0 in (-17.0, 13.0)]
    cross = S.box("cross", (-34.0, -3.0, -17.0), (-30.0, 3.0, 17.0))
    body = S.fuse(body, *bars, cross)
    return S.cut(body, front_half(-200.0, -70.0))


def crank():
    """Eccentric crank disc with the upright shaft end and its keyway."""
    ex, ey = ECCENTRIC
    disc = S.cylinder("crank", 15.0, -5.0, 5.0, Matrix.Translation((ex, ey, 0.0)))
    shaft = S.lathe("shaft", [(4.5, 0.0), (4.5, 7.0), (47.3, 7.0), (48.0, 6.3), (48.0, 0.0)])
    body = S.fuse(disc, shaft)
    return S.cut(body, S.box("keyway", (-1.6, -8.0, 40.0), (1.6, -4.0, 49.0)))


def pin():
    px, py = PIN
    outline = S.circle(px, py, 3.0)[:-1]
    body = S.prism("pin", outline, -7.0, 7.0)
    return S.cut(body, S.cylinder("pin_bore", 1.5, -8.0, 8.0, Matrix.Translation((px, py, 0.0))))


def link():
    """Ring round the crank disc with an arm out to the pin's eye."""
    ex, ey = ECCENTRIC
    px, py = PIN
    ring = S.lathe("link", [(-4.0, 15.2), (-4.0, 19.5), (4.0, 19.5), (4.0, 15.2)],
                   Matrix.Translation((ex, ey, 0.0)))
    arm = S.box("arm", (12.0, -4.0, -3.0), (px, 4.0, 3.0))
    eye = S.cylinder("eye", 6.5, -4.0, 4.0, Matrix.Translation((px, py, 0.0)))
    body = S.fuse(ring, arm, eye)
    return S.cut(body, S.cylinder("bore", 15.2, -6.0, 6.0, Matrix.Translation((ex, ey, 0.0))),
                 S.cylinder("eye_bore", 3.05, -6.0, 6.0, Matrix.Translation((px, py, 0.0))))


def claw():
    """Two curved fingers from the pin into the end cap."""
    px, py = PIN
    outline = []
    for k in range(25):  # outer edge, a bow out towards the cap
        t = k / 24.0
        outline.append((px + 8.0 + 44.0 * t, 14.0 * math.sin(math.pi * t) + 6.0 * (1 - t)))
    for k in range(25):
        t = 1.0 - k / 24.0
        outline.append((px + 8.0 + 40.0 * t, 14.0 * math.sin(math.pi * t) - 2.0 + 6.0 * (1 - t)))
    upper = S.prism("claw", outline, 4.5, 9.5)
    lower = S.prism("claw_low", outline, -9.5, -4.5)
    hub = S.cylinder("hub", 6.5, -9.5, 9.5, Matrix.Translation((px + 6.0, py, 0.0)))
    body = S.fuse(upper, lower, hub)
    return S.cut(body, S.cylinder("slot", 7.5, -4.5, 4.5, Matrix.Translation((px, py, 0.0))),
                 S.box("gap", (px - 8.0, -10.0, -4.5), (px + 12.0, 10.0, 4.5)),
                 S.cylinder("hub_bore", 3.05, -12.0, 12.0, Matrix.Translation((px, py, 0.0))))


def end_cap():
    profile = [(60.05, 28.0), (60.05, 42.0), (66.0, 42.0), (66.0, 38.0)]  # seated on the tube
    for k in range(1, 25):  # outer dome
        t = math.radians(90.0 * k / 24)
        profile.append((66.0 + 38.0 * math.sin(t) * 0.8, 38.0 * math.cos(t)))
    for k in range(24, -1, -1):  # inner dome
        t = math.radians(90.0 * k / 24)
        profile.append((66.0 + 32.0 * math.sin(t) * 0.78, 32.0 * math.cos(t) if k else 0.0))
    profile[-1] = (66.0, 28.0)
    body = S.lathe("cap", profile, X_AXIS)
    # The upper front quarter is cut away, so both cut faces show the
    # dome's section.
    return S.cut(body, S.box("open", (50.0, -100.0, 0.0), (200.0, 0.0, 100.0)))


def material(name, srgb):
    lin = [((c / 255.0 + 0.055) / 1.055) ** 2.4 if c / 255.0 > 0.04045 else c / 255.0 / 12.92
           for c in srgb]
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    nodes.clear()
    diffuse = nodes.new("ShaderNodeBsdfDiffuse")
    diffuse.inputs["Color"].default_value = (*lin, 1.0)
    out = nodes.new("ShaderNodeOutputMaterial")
    mat.node_tree.links.new(diffuse.outputs[0], out.inputs[0])
    return mat


def setup_scene():
    scene = S.empty_cycles_scene(WIDTH, HEIGHT, SAMPLES)

    world = bpy.data.worlds.new("studio")
    world.use_nodes = True
    nt = world.node_tree
    nt.nodes.clear()
    sky = nt.nodes.new("ShaderNodeBackground")
    sky.inputs["Color"].default_value = (1, 1, 1, 1)
    sky.inputs["Strength"].default_value = SKY
    paper = nt.nodes.new("ShaderNodeBackground")
    paper.inputs["Color"].default_value = (1, 1, 1, 1)
    paper.inputs["Strength"].default_value = 1.0
    path = nt.nodes.new("ShaderNodeLightPath")
    mix = nt.nodes.new("ShaderNodeMixShader")
    out = nt.nodes.new("ShaderNodeOutputWorld")
    nt.links.new(path.outputs["Is Camera Ray"], mix.inputs[0])
    nt.links.new(sky.outputs[0], mix.inputs[1])
    nt.links.new(paper.outputs[0], mix.inputs[2])
    nt.links.new(mix.outputs[0], out.inputs[0])
    scene.world = world

    sun_data = bpy.data.lights.new("sun", "SUN")
    # The sun falls on the lengthwise cut faces (normal -Y) at cos = FACING;
    # its strength makes those faces come out in exactly their part's colour.
    direction = Vector((-0.25, -0.8, 0.55)).normalized()
    facing = direction.dot(Vector((0.0, -1.0, 0.0)))
    sun_data.energy = (1.0 - SKY) * math.pi / facing
    sun_data.angle = math.radians(5.0)
    sun = bpy.data.objects.new("sun", sun_data)
    scene.collection.objects.link(sun)
    sun.matrix_world = direction.to_track_quat("Z", "Y").to_matrix().to_4x4()

    scene.cycles.max_bounces = 3
    scene.cycles.diffuse_bounces = 2
    return scene


def setup_camera(scene):
    data = bpy.data.cameras.new("camera")
    data.lens = 50.0
    data.sensor_width = 36.0
    cam = bpy.data.objects.new("camera", data)
    scene.collection.objects.link(cam)
    target = Vector((-8.0, 0.0, 4.0))
    azimuth, elevation, distance = math.radians(-40.0), math.radians(34.0), 252.0
    eye = target + distance * Vector((math.sin(azimuth) * math.cos(elevation),
                                      -math.cos(azimuth) * math.cos(elevation),
                                      math.sin(elevation)))
    cam.matrix_world = Matrix.Translation(eye) @ (target - eye).to_track_quat("-Z", "Y").to_matrix().to_4x4()
    data.shift_x, data.shift_y = 0.0, 0.0
    scene.camera = cam


def main():
    outdir = sys.argv[sys.argv.index("--") + 1]
    os.makedirs(outdir, exist_ok=True)
    scene = setup_scene()
    setup_camera(scene)
    parts = {
        "tube": [tube()],
        "piston": [piston()],
        "crank": [crank(), pin()],
        "link": [link(), claw()],
        "cap": [end_cap()],
    }
    for key, obs in parts.items():
        mat = material(key, COLOURS[key])
        for ob in obs:
            ob.data.materials.append(mat)
            # Smooth across facets of a curved face, sharp at real edges.
            for poly in ob.data.polygons:
                poly.use_smooth = True
            ob.data.use_auto_smooth = True
            ob.data.auto_smooth_angle = math.radians(35.0)
    scene.render.filepath = os.path.join(outdir, "cutaway.tga")
    bpy.ops.render.render(write_still=True)


if __name__ == "__main__":
    main()
