#!/usr/bin/env python3
"""Writes the game's first set of 3D models as glTF 2.0 files under assets/models/.

Each model is composed of shaped parts (boxes, rounded boxes, cylinders and cones, spheres and
ellipsoids), each part painted with one of the model's materials; the parts of one material make
one primitive of the model's mesh. Each model is a pair: NAME.gltf (the glTF document, its
pictures embedded as data URIs) and NAME.bin (its geometry). An artist can replace either with a
real model of the same name (a .gltf with its files, or the .gltf alone with everything
embedded): the game only expects a model to stand on y = 0, face +Z and be about the size written
here.

    python3 scripts/make_models.py            # writes every model
    python3 scripts/make_models.py sofa bed   # writes only these

Standard library only. Units are the game's (about a metre); glTF is right-handed with +Y up.
"""
import base64
import json
import math
import pathlib
import struct
import sys
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "models"


# ---------------------------------------------------------------------------------------------
# Geometry: every shape returns (positions, normals, uvs, triangles) in the part's own space.


def _rotate(v, rot):
    """Rotates v by Euler degrees (x, then y, then z)."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in rot)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    return (x, y, z)


def _normalise(v):
    length = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (v[0] / length, v[1] / length, v[2] / length) if length > 1e-12 else (0.0, 1.0, 0.0)


class Geometry:
    def __init__(self):
        self.p, self.n, self.uv, self.tri = [], [], [], []

    def add(self, p, n, uv):
        self.p.append(p)
        self.n.append(n)
        self.uv.append(uv)
        return len(self.p) - 1

    def placed(self, at=(0, 0, 0), rot=(0, 0, 0)):
        g = Geometry()
        g.p = [tuple(a + b for a, b in zip(_rotate(p, rot), at)) for p in self.p]
        g.n = [_rotate(n, rot) for n in self.n]
        g.uv = list(self.uv)
        g.tri = list(self.tri)
        return g

    def extend(self, other):
        base = len(self.p)
        self.p += other.p
        self.n += other.n
        self.uv += other.uv
        self.tri += [(a + base, b + base, c + base) for a, b, c in other.tri]


def _face_grid(g, origin, du, dv, normal_of, position_of, steps):
    """A grid of steps x steps quads over one face; normal_of / position_of map grid points."""
    first = len(g.p)
    for j in range(steps + 1):
        for i in range(steps + 1):
            s, t = i / steps, j / steps
            raw = tuple(origin[k] + du[k] * s + dv[k] * t for k in range(3))
            g.add(position_of(raw), normal_of(raw), (s, 1.0 - t))
    row = steps + 1
    for j in range(steps):
        for i in range(steps):
            a = first + j * row + i
            g.tri += [(a, a + 1, a + row + 1), (a, a + row + 1, a + row)]


def rounded_box(size, radius=0.0, steps=None):
    """A box of `size` centred on the origin whose edges are rounded by `radius`."""
    hx, hy, hz = (s / 2 for s in size)
    r = max(0.0, min(radius, hx, hy, hz))
    steps = steps or (3 if r > 0 else 1)
    inner = (hx - r, hy - r, hz - r)

    def core(p):
        return tuple(max(-inner[k], min(inner[k], p[k])) for k in range(3))

    def position(p):
        if r == 0:
            return p
        c = core(p)
        d = _normalise(tuple(p[k] - c[k] for k in range(3)))
        return tuple(c[k] + d[k] * r for k in range(3))

    g = Geometry()
    faces = [  # origin, du, dv (counter-clockwise seen from outside), flat normal
        ((-hx, -hy, hz), (2 * hx, 0, 0), (0, 2 * hy, 0), (0, 0, 1)),
        ((hx, -hy, -hz), (-2 * hx, 0, 0), (0, 2 * hy, 0), (0, 0, -1)),
        ((hx, -hy, hz), (0, 0, -2 * hz), (0, 2 * hy, 0), (1, 0, 0)),
        ((-hx, -hy, -hz), (0, 0, 2 * hz), (0, 2 * hy, 0), (-1, 0, 0)),
        ((-hx, hy, hz), (2 * hx, 0, 0), (0, 0, -2 * hz), (0, 1, 0)),
        ((-hx, -hy, -hz), (2 * hx, 0, 0), (0, 0, 2 * hz), (0, -1, 0)),
    ]
    for origin, du, dv, flat in faces:
        if r == 0:
            _face_grid(g, origin, du, dv, lambda p, f=flat: f, position, steps)
        else:
            _face_grid(g, origin, du, dv,
                       lambda p: _normalise(tuple(p[k] - core(p)[k] for k in range(3)))
                       if any(abs(p[k]) > inner[k] + 1e-9 for k in range(3)) else flat,
                       position, steps)
    return g


def box(size):
    return rounded_box(size, 0.0)


def cylinder(radius, height, top_radius=None, segments=24, caps=True):
    """A cylinder (or a cone's frustum with top_radius) standing on y = 0, axis +Y."""
    top = radius if top_radius is None else top_radius
    g = Geometry()
    slope = (radius - top) / height if height > 0 else 0.0
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        c, s = math.cos(a), math.sin(a)
        n = _normalise((c, slope, s))
        g.add((c * radius, 0.0, s * radius), n, (i / segments, 1.0))
        g.add((c * top, height, s * top), n, (i / segments, 0.0))
    for i in range(segments):
        a = 2 * i
        g.tri += [(a, a + 1, a + 3), (a, a + 3, a + 2)]
    if caps:
        for y, r, up in ((height, top, 1.0), (0.0, radius, -1.0)):
            if r <= 0:
                continue
            centre = g.add((0.0, y, 0.0), (0.0, up, 0.0), (0.5, 0.5))
            ring = []
            for i in range(segments):
                a = 2 * math.pi * i / segments
                ring.append(g.add((math.cos(a) * r, y, math.sin(a) * r), (0.0, up, 0.0),
                                  (0.5 + math.cos(a) / 2, 0.5 + math.sin(a) / 2)))
            for i in range(segments):
                a, b = ring[i], ring[(i + 1) % segments]
                g.tri.append((centre, b, a) if up > 0 else (centre, a, b))
    return g


def ellipsoid(radii, segments=16, rings=10):
    rx, ry, rz = radii
    g = Geometry()
    for j in range(rings + 1):
        v = j / rings
        phi = math.pi * v
        for i in range(segments + 1):
            u = i / segments
            theta = 2 * math.pi * u
            d = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
            g.add((d[0] * rx, d[1] * ry, d[2] * rz), _normalise((d[0] / rx, d[1] / ry, d[2] / rz)), (u, v))
    row = segments + 1
    for j in range(rings):
        for i in range(segments):
            a = j * row + i
            g.tri += [(a, a + 1, a + row + 1), (a, a + row + 1, a + row)]
    return g


def sphere(radius, segments=16, rings=10):
    return ellipsoid((radius, radius, radius), segments, rings)


# ---------------------------------------------------------------------------------------------
# Pictures (base-colour textures) as PNG bytes, written with zlib only.


def png(width, height, pixel):
    """PNG bytes of an RGB image; pixel(x, y) -> (r, g, b) in 0..255, y from the top."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tv_picture(x, y, w=64, h=36):
    """A cartoon sunset over green hills: what the TV shows."""
    t = y / (h - 1)
    sky = (int(255 - 60 * t), int(140 + 60 * t), int(90 + 120 * t))
    if (x - 40) ** 2 + (y - 16) ** 2 < 36:
        sky = (255, 236, 140)
    hill = 26 + 4 * math.sin(x / 7.0)
    if y > hill:
        sky = (70, 160, 80) if y < hill + 3 else (50, 130, 60)
    return sky


# ---------------------------------------------------------------------------------------------
# Models: a name, materials (colour as sRGB hex, roughness, metallic, optional picture) and parts.


class Model:
    """A model of one node, or (with node()) a root whose child nodes each hold their own parts.

    vertex_colours: the parts are painted by vertex (COLOR_0) instead of by material, and the
    whole node is one primitive of one white material: one mesh, drawn in one call (and many
    copies of it in one instanced call), which is what props scattered over the ground want.
    """

    def __init__(self, name, materials, vertex_colours=False):
        self.name = name
        self.materials = materials  # name -> dict(color=..., roughness=..., metallic=..., picture=...)
        self.vertex_colours = vertex_colours
        self.parts = {m: Geometry() for m in materials}
        self.nodes = []  # (name, translation, parts, name of the node whose mesh it shares) in order
        self._pivot = (0.0, 0.0, 0.0)

    def node(self, name, at=(0, 0, 0), mesh_of=None):
        """Parts added from now on go to a child node `name` placed at `at` (its pivot: the parts
        keep their place in the model); mesh_of names an earlier node whose mesh this one shows
        too (a second, identical leg)."""
        if mesh_of:
            parts = next(n[2] for n in self.nodes if n[0] == mesh_of)
        else:
            parts = {m: Geometry() for m in self.materials}
        self.nodes.append((name, tuple(at), parts, mesh_of))
        self.parts = parts
        self._pivot = tuple(at)
        return self

    def add(self, material, geometry, at=(0, 0, 0), rot=(0, 0, 0)):
        at = tuple(a - p for a, p in zip(at, self._pivot))
        self.parts[material].extend(geometry.placed(at, rot))
        return self

    def placed_parts(self):
        """(translation, parts) of every node that draws, shared meshes once per node."""
        return [(at, parts) for _, at, parts, _ in self.nodes] if self.nodes else [((0, 0, 0), self.parts)]

    def triangles(self):
        return sum(len(g.tri) for _, parts in self.placed_parts() for g in parts.values())

    def bounds(self):
        pts = [tuple(a + b for a, b in zip(p, at)) for at, parts in self.placed_parts()
               for g in parts.values() for p in g.p]
        lo = [min(p[k] for p in pts) for k in range(3)]
        hi = [max(p[k] for p in pts) for k in range(3)]
        return lo, hi


def mat(color, roughness=0.8, metallic=0.0, picture=None):
    return {"color": color, "roughness": roughness, "metallic": metallic, "picture": picture}


def _linear(hex_colour):
    """sRGB '#RRGGBB' to glTF's linear base-colour factor."""
    out = []
    for i in (1, 3, 5):
        c = int(hex_colour[i:i + 2], 16) / 255.0
        out.append(round(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4, 5))
    return out + [1.0]


def write_gltf(model, folder=OUT):
    blob = bytearray()
    views, accessors, primitives, materials, images, textures = [], [], [], [], [], []
    meshes = []

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def accessor(values, kind, component=5126, target=34962, with_bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        fmt = {5126: "f", 5123: "H", 5125: "I"}[component]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        a = {"bufferView": view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target),
             "componentType": component, "count": len(values), "type": kind}
        if with_bounds:
            a["min"] = [round(min(v[k] for v in values), 5) for k in range(width)]
            a["max"] = [round(max(v[k] for v in values), 5) for k in range(width)]
        accessors.append(a)
        return len(accessors) - 1

    def primitive(g, index, uvs, colours=None):
        index_type = 5123 if len(g.p) < 65536 else 5125
        attributes = {"POSITION": accessor(g.p, "VEC3", with_bounds=True), "NORMAL": accessor(g.n, "VEC3")}
        if uvs:  # texture coordinates only where a picture is painted
            attributes["TEXCOORD_0"] = accessor(g.uv, "VEC2")
        if colours:
            attributes["COLOR_0"] = accessor(colours, "VEC3")
        return {"attributes": attributes,
                "indices": accessor([i for t in g.tri for i in t], "SCALAR", index_type, 34963),
                "material": index, "mode": 4}

    if model.vertex_colours:
        first = next(iter(model.materials.values()))
        materials.append({"name": model.name + "_paint", "pbrMetallicRoughness": {
            "baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": first["metallic"],
            "roughnessFactor": first["roughness"]}})
    else:
        for name, m in model.materials.items():
            pbr = {"baseColorFactor": _linear(m["color"]), "metallicFactor": m["metallic"],
                   "roughnessFactor": m["roughness"]}
            if m["picture"]:
                width, height, pixel = m["picture"]
                data = base64.b64encode(png(width, height, pixel)).decode("ascii")
                images.append({"name": name, "mimeType": "image/png", "uri": "data:image/png;base64," + data})
                textures.append({"source": len(images) - 1, "sampler": 0})
                pbr["baseColorTexture"] = {"index": len(textures) - 1}
            materials.append({"name": name, "pbrMetallicRoughness": pbr})

    def mesh(name, parts):
        prims = []
        if model.vertex_colours:
            merged, colours = Geometry(), []
            for material, g in parts.items():
                merged.extend(g)
                colours += [tuple(_linear(model.materials[material]["color"])[:3])] * len(g.p)
            if merged.tri:
                prims.append(primitive(merged, 0, False, colours))
        else:
            for index, (material, m) in enumerate(model.materials.items()):
                g = parts[material]
                if g.tri:
                    prims.append(primitive(g, index, bool(m["picture"])))
        meshes.append({"name": name, "primitives": prims})
        return len(meshes) - 1

    if not model.nodes:
        mesh(model.name, model.parts)
        nodes = [{"name": model.name, "mesh": 0}]
    else:
        nodes = [{"name": model.name, "children": list(range(1, len(model.nodes) + 1))}]
        mesh_of = {}
        for name, at, parts, shared in model.nodes:
            mesh_of[name] = mesh_of[shared] if shared else mesh(name, parts)
            node = {"name": name, "mesh": mesh_of[name]}
            if any(at):
                node["translation"] = [round(a, 5) for a in at]
            nodes.append(node)

    doc = {
        "asset": {"version": "2.0", "generator": "nestwork scripts/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "buffers": [{"byteLength": len(blob), "uri": model.name + ".bin"}],
        "bufferViews": views,
        "accessors": accessors,
    }
    if images:
        doc.update(images=images, textures=textures, samplers=[{"magFilter": 9729, "minFilter": 9729,
                                                                  "wrapS": 33071, "wrapT": 33071}])
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / (model.name + ".gltf")
    path.write_text(json.dumps(doc, indent=1) + "\n")
    (folder / (model.name + ".bin")).write_bytes(bytes(blob))
    lo, hi = model.bounds()
    size = [round(hi[k] - lo[k], 2) for k in range(3)]
    print("%-16s %6d triangles  size %s" % (path.name, model.triangles(), size))


# ---------------------------------------------------------------------------------------------
# The models. Each faces +Z (its front) and stands on y = 0.

WOOD = "#A8733F"
DARK_WOOD = "#5C3B22"
WHITE = "#F4F1EA"
CHROME = "#C9CED6"


def feet(model, material, xs, zs, height=0.1, radius=0.05):
    for x in xs:
        for z in zs:
            model.add(material, cylinder(radius, height, segments=10), (x, 0, z))


def sofa():
    m = Model("sofa", {"fabric": mat("#3C8FA0"), "cushion": mat("#6CC3CF"), "legs": mat(DARK_WOOD)})
    m.add("fabric", rounded_box((2.2, 0.34, 0.9), 0.08), (0, 0.27, 0.05))
    m.add("fabric", rounded_box((2.2, 0.66, 0.26), 0.1), (0, 0.6, -0.34))
    for x in (-1.0, 1.0):
        m.add("fabric", rounded_box((0.26, 0.62, 0.98), 0.1), (x, 0.41, 0.0))
    for x in (-0.44, 0.44):
        m.add("cushion", rounded_box((0.86, 0.16, 0.72), 0.07), (x, 0.5, 0.1))
        m.add("cushion", rounded_box((0.86, 0.44, 0.18), 0.08), (x, 0.76, -0.18), (-12, 0, 0))
    feet(m, "legs", (-0.95, 0.95), (-0.35, 0.4))
    return m


def armchair():
    m = Model("armchair", {"fabric": mat("#C2573A"), "cushion": mat("#E98A63"), "legs": mat(DARK_WOOD)})
    m.add("fabric", rounded_box((1.1, 0.34, 0.9), 0.08), (0, 0.27, 0.05))
    m.add("fabric", rounded_box((1.1, 0.8, 0.26), 0.1), (0, 0.66, -0.34), (-6, 0, 0))
    for x in (-0.5, 0.5):
        m.add("fabric", rounded_box((0.24, 0.6, 0.96), 0.1), (x, 0.42, 0.0))
    m.add("cushion", rounded_box((0.72, 0.16, 0.72), 0.07), (0, 0.5, 0.1))
    feet(m, "legs", (-0.45, 0.45), (-0.35, 0.4))
    return m


def bed():
    m = Model("bed", {"frame": mat(WOOD), "mattress": mat(WHITE), "blanket": mat("#5B7FD6"),
                      "pillow": mat("#FFFFFF"), "legs": mat(DARK_WOOD)})
    m.add("frame", rounded_box((1.7, 0.3, 2.3), 0.04), (0, 0.25, 0))
    m.add("mattress", rounded_box((1.58, 0.24, 2.16), 0.08), (0, 0.5, 0.02))
    m.add("blanket", rounded_box((1.64, 0.1, 1.4), 0.05), (0, 0.6, 0.4))
    m.add("blanket", rounded_box((1.66, 0.3, 0.06), 0.03), (0, 0.46, 1.1))
    m.add("frame", rounded_box((1.8, 1.0, 0.14), 0.06), (0, 0.6, -1.12))
    m.add("frame", rounded_box((1.8, 0.5, 0.1), 0.05), (0, 0.35, 1.15))
    for x in (-0.4, 0.4):
        m.add("pillow", rounded_box((0.62, 0.16, 0.38), 0.08), (x, 0.68, -0.8))
    feet(m, "legs", (-0.8, 0.8), (-1.05, 1.05))
    return m


def bathtub():
    m = Model("bathtub", {"enamel": mat("#FBFBFF", 0.3), "water": mat("#7CC8F0", 0.1), "feet": mat("#D4AF37", 0.4, 0.8),
                          "tap": mat(CHROME, 0.2, 1.0)})
    m.add("enamel", rounded_box((1.8, 0.14, 0.9), 0.06), (0, 0.2, 0))
    for z in (-0.39, 0.39):
        m.add("enamel", rounded_box((1.8, 0.56, 0.13), 0.06), (0, 0.45, z))
    for x in (-0.84, 0.84):
        m.add("enamel", rounded_box((0.13, 0.56, 0.9), 0.06), (x, 0.45, 0))
    m.add("water", box((1.56, 0.04, 0.66)), (0, 0.56, 0))
    for x in (-0.7, 0.7):
        for z in (-0.32, 0.32):
            m.add("feet", sphere(0.08, 10, 6), (x, 0.08, z))
    m.add("tap", cylinder(0.035, 0.36, segments=10), (-0.84, 0.6, 0))
    m.add("tap", rounded_box((0.26, 0.06, 0.06), 0.02), (-0.74, 0.95, 0))
    return m


def toilet():
    m = Model("toilet", {"porcelain": mat("#FFFFFF", 0.3), "seat": mat("#E4E8EE", 0.4), "chrome": mat(CHROME, 0.2, 1.0)})
    m.add("porcelain", cylinder(0.16, 0.34, 0.2, segments=20), (0, 0, 0.08))
    m.add("porcelain", ellipsoid((0.24, 0.12, 0.3), 20, 10), (0, 0.38, 0.12))
    m.add("seat", cylinder(0.26, 0.05, segments=20), (0, 0.46, 0.12))
    m.add("porcelain", rounded_box((0.5, 0.5, 0.2), 0.05), (0, 0.65, -0.24))
    m.add("seat", rounded_box((0.54, 0.05, 0.24), 0.02), (0, 0.92, -0.24))
    m.add("chrome", cylinder(0.03, 0.04, segments=10), (0.14, 0.94, -0.2))
    return m


def lamp():
    m = Model("lamp", {"metal": mat("#3C3F47", 0.4, 0.7), "shade": mat("#FFD36E", 0.9), "bulb": mat("#FFF6D0", 0.2)})
    m.add("metal", cylinder(0.26, 0.06, segments=24), (0, 0, 0))
    m.add("metal", cylinder(0.035, 1.45, segments=10), (0, 0.06, 0))
    m.add("shade", cylinder(0.4, 0.46, 0.22, segments=28), (0, 1.3, 0))
    m.add("bulb", sphere(0.09), (0, 1.35, 0))
    return m


def plant():
    m = Model("plant", {"pot": mat("#C8693F"), "soil": mat("#4A3222"), "leaves": mat("#3E9E4F"),
                        "leaves_light": mat("#6CC25B")})
    m.add("pot", cylinder(0.22, 0.46, 0.3, segments=20), (0, 0, 0))
    m.add("pot", cylinder(0.33, 0.07, segments=20), (0, 0.44, 0))
    m.add("soil", cylinder(0.28, 0.02, segments=20), (0, 0.49, 0))
    leaves = [((0, 0.95, 0), (0.32, 0.4, 0.32), "leaves"), ((-0.22, 0.78, 0.1), (0.22, 0.26, 0.2), "leaves_light"),
              ((0.2, 0.8, -0.12), (0.22, 0.28, 0.22), "leaves_light"), ((0.1, 1.2, 0.12), (0.2, 0.24, 0.2), "leaves"),
              ((-0.12, 1.1, -0.16), (0.18, 0.22, 0.18), "leaves_light")]
    for at, radii, material in leaves:
        m.add(material, ellipsoid(radii, 12, 8), at)
    return m


def fridge():
    m = Model("fridge", {"body": mat("#E9EEF2", 0.35, 0.2), "seam": mat("#7D8690"), "handle": mat(CHROME, 0.2, 1.0),
                         "feet": mat("#2E3238")})
    m.add("body", rounded_box((0.9, 1.9, 0.8), 0.06), (0, 1.0, 0))
    m.add("seam", box((0.86, 0.025, 0.02)), (0, 1.28, 0.405))
    m.add("handle", rounded_box((0.05, 0.5, 0.06), 0.02), (0.34, 1.6, 0.44))
    m.add("handle", rounded_box((0.05, 0.6, 0.06), 0.02), (0.34, 0.85, 0.44))
    m.add("seam", rounded_box((0.5, 0.08, 0.02), 0.01), (-0.1, 1.75, 0.405))
    feet(m, "feet", (-0.36, 0.36), (-0.3, 0.3), 0.05, 0.04)
    return m


def stove():
    m = Model("stove", {"body": mat("#F2F2F2", 0.4, 0.1), "top": mat("#2A2C31", 0.3), "ring": mat("#B33A3A", 0.5),
                        "glass": mat("#1C2333", 0.15), "knob": mat(CHROME, 0.2, 1.0)})
    m.add("body", rounded_box((0.9, 0.9, 0.75), 0.04), (0, 0.45, 0))
    m.add("top", box((0.88, 0.03, 0.72)), (0, 0.915, 0))
    for x in (-0.22, 0.22):
        for z in (-0.17, 0.17):
            m.add("ring", cylinder(0.12, 0.02, segments=20), (x, 0.93, z))
    m.add("glass", rounded_box((0.66, 0.42, 0.03), 0.03), (0, 0.42, 0.38))
    m.add("knob", rounded_box((0.6, 0.04, 0.04), 0.015), (0, 0.7, 0.4))
    for x in (-0.3, -0.1, 0.1, 0.3):
        m.add("knob", cylinder(0.035, 0.05, segments=12), (x, 0.8, 0.38), (90, 0, 0))
    return m


def washer():
    m = Model("washer", {"body": mat("#FAFAFA", 0.35), "door": mat("#9AA6B4", 0.2, 0.6), "glass": mat("#5FA8D8", 0.1),
                         "panel": mat("#D7DCE2", 0.4)})
    m.add("body", rounded_box((0.8, 0.9, 0.7), 0.05), (0, 0.45, 0))
    m.add("panel", box((0.78, 0.14, 0.02)), (0, 0.8, 0.355))
    m.add("door", cylinder(0.27, 0.04, segments=28), (0, 0.4, 0.34), (90, 0, 0))
    m.add("glass", cylinder(0.2, 0.05, segments=28), (0, 0.4, 0.35), (90, 0, 0))
    m.add("door", cylinder(0.05, 0.03, segments=12), (0.25, 0.8, 0.36), (90, 0, 0))
    return m


def tv():
    picture = (64, 36, tv_picture)
    m = Model("tv", {"frame": mat("#1E2026", 0.3, 0.3), "screen": mat("#FFFFFF", 0.15, picture=picture),
                     "cabinet": mat(WOOD), "handle": mat(DARK_WOOD)})
    m.add("cabinet", rounded_box((1.6, 0.44, 0.5), 0.03), (0, 0.25, 0))
    for x in (-0.7, 0.7):
        m.add("handle", box((0.06, 0.04, 0.04)), (x * 0.5, 0.3, 0.26))
    feet(m, "handle", (-0.7, 0.7), (-0.18, 0.18), 0.04, 0.04)
    m.add("frame", cylinder(0.05, 0.16, segments=10), (0, 0.47, -0.05))
    m.add("frame", rounded_box((1.5, 0.9, 0.07), 0.03), (0, 1.08, -0.05))
    m.add("screen", box((1.38, 0.78, 0.01)), (0, 1.08, -0.012))
    return m


def bookshelf():
    books = ["#D94A4A", "#3F7DD9", "#E6B13A", "#4BA66A", "#8A5CC7", "#E07B39"]
    m = Model("bookshelf", dict({"wood": mat(WOOD), "back": mat(DARK_WOOD)},
                                **{"book%d" % i: mat(c) for i, c in enumerate(books)}))
    for x in (-0.62, 0.62):
        m.add("wood", box((0.06, 1.9, 0.42)), (x, 0.95, 0))
    for y in (0.03, 0.65, 1.27, 1.87):
        m.add("wood", box((1.3, 0.06, 0.42)), (0, y, 0))
    m.add("back", box((1.2, 1.86, 0.02)), (0, 0.95, -0.2))
    widths = [0.11, 0.08, 0.13, 0.09, 0.12, 0.1, 0.07, 0.12, 0.1]
    for shelf, y in enumerate((0.06, 0.68, 1.3)):
        x = -0.56
        k = shelf * 2
        for i, w in enumerate(widths):
            h = 0.32 + 0.1 * ((i * 7 + shelf * 3) % 4) / 3
            if x + w > 0.56:
                break
            lean = -14 if (i + shelf) % 5 == 4 else 0
            m.add("book%d" % ((k + i) % len(books)), box((w, h, 0.3)), (x + w / 2, y + h / 2, 0.02), (0, 0, lean))
            x += w + 0.01
    return m


def wardrobe():
    m = Model("wardrobe", {"wood": mat("#C98F55"), "trim": mat(DARK_WOOD), "knob": mat("#D4AF37", 0.3, 0.9)})
    m.add("wood", rounded_box((1.3, 2.0, 0.65), 0.03), (0, 1.05, 0))
    m.add("trim", box((1.34, 0.08, 0.68)), (0, 2.06, 0))
    m.add("trim", box((1.34, 0.1, 0.68)), (0, 0.05, 0))
    m.add("trim", box((0.02, 1.86, 0.02)), (0, 1.05, 0.33))
    for x in (-0.08, 0.08):
        m.add("knob", sphere(0.04, 10, 6), (x, 1.1, 0.35))
    for x in (-0.33, 0.33):
        m.add("trim", rounded_box((0.5, 1.6, 0.02), 0.01), (x, 1.1, 0.325))
    return m


def desk():
    m = Model("desk", {"top": mat("#D9B27C"), "legs": mat("#4A4F57", 0.4, 0.6), "drawer": mat(WOOD),
                       "screen": mat("#22252B", 0.3), "glow": mat("#8FD0FF", 0.1), "chair": mat("#3A6EA5")})
    m.add("top", rounded_box((1.6, 0.06, 0.8), 0.02), (0, 0.76, 0))
    for x in (-0.74, 0.74):
        m.add("legs", box((0.05, 0.73, 0.7)), (x, 0.365, 0))
    m.add("drawer", rounded_box((0.45, 0.5, 0.7), 0.02), (0.45, 0.48, 0))
    m.add("screen", rounded_box((0.7, 0.42, 0.04), 0.02), (-0.2, 1.12, -0.22))
    m.add("glow", box((0.64, 0.36, 0.01)), (-0.2, 1.12, -0.197))
    m.add("screen", cylinder(0.03, 0.16, segments=8), (-0.2, 0.79, -0.24))
    m.add("chair", rounded_box((0.5, 0.08, 0.5), 0.03), (-0.2, 0.48, 0.55))
    m.add("chair", rounded_box((0.5, 0.5, 0.07), 0.03), (-0.2, 0.78, 0.8))
    m.add("legs", cylinder(0.03, 0.44, segments=8), (-0.2, 0, 0.55))
    return m


# Obstacles: things already in the house.


def table():
    m = Model("table", {"top": mat("#B9835A"), "legs": mat(DARK_WOOD), "cloth": mat("#F2E3C6")})
    m.add("top", rounded_box((1.5, 0.08, 1.5), 0.03), (0, 0.74, 0))
    m.add("cloth", cylinder(0.3, 0.01, segments=20), (0, 0.785, 0))
    for x in (-0.62, 0.62):
        for z in (-0.62, 0.62):
            m.add("legs", box((0.08, 0.72, 0.08)), (x, 0.36, z))
    return m


def cabinet():
    m = Model("cabinet", {"wood": mat("#8E6B4A"), "top": mat("#6B4E34"), "knob": mat("#D4AF37", 0.3, 0.9)})
    m.add("wood", rounded_box((1.5, 0.9, 0.55), 0.03), (0, 0.47, 0))
    m.add("top", box((1.56, 0.05, 0.6)), (0, 0.94, 0))
    for x in (-0.37, 0.37):
        m.add("top", rounded_box((0.68, 0.76, 0.02), 0.01), (x, 0.47, 0.28))
        m.add("knob", sphere(0.035, 10, 6), (x * 0.25, 0.55, 0.3))
    return m


def big_plant():
    m = Model("big_plant", {"pot": mat("#6A7D8E", 0.6), "trunk": mat("#6B4A2E"), "leaves": mat("#2F8A45"),
                            "leaves_light": mat("#58B05A")})
    m.add("pot", cylinder(0.32, 0.6, 0.42, segments=20), (0, 0, 0))
    m.add("trunk", cylinder(0.06, 0.9, 0.04, segments=8), (0, 0.55, 0))
    for at, radii, material in [((0, 1.7, 0), (0.55, 0.5, 0.55), "leaves"),
                                ((-0.35, 1.45, 0.2), (0.35, 0.3, 0.35), "leaves_light"),
                                ((0.35, 1.5, -0.15), (0.35, 0.32, 0.35), "leaves_light"),
                                ((0.1, 2.05, 0.15), (0.3, 0.28, 0.3), "leaves_light")]:
        m.add(material, ellipsoid(radii, 14, 9), at)
    return m


# The yard's actors.


def worker():
    """Three nodes, so that a walk can move them: Body (pivot at the hips: torso, arms, head) and
    LegLeft / LegRight (pivots at the hips, one mesh shown twice)."""
    m = Model("worker", {"shirt": mat("#F28C28"), "jeans": mat("#3B5BA5"), "skin": mat("#F1C27D"),
                         "cap": mat("#2E86DE"), "boots": mat("#3D2B1F")})
    m.node("Body", (0, 0.86, 0))
    m.add("shirt", rounded_box((0.56, 0.62, 0.34), 0.12), (0, 1.14, 0))
    for x in (-0.33, 0.33):
        m.add("shirt", cylinder(0.08, 0.42, segments=10), (x, 1.3, 0.02), (100, 0, 0))  # reaching forward
        m.add("skin", sphere(0.08, 10, 6), (x, 1.22, 0.46))
    m.add("skin", cylinder(0.07, 0.1, segments=10), (0, 1.44, 0))
    m.add("skin", sphere(0.25, 16, 10), (0, 1.74, 0))
    m.add("cap", ellipsoid((0.26, 0.13, 0.26), 16, 8), (0, 1.86, 0))
    m.add("cap", cylinder(0.16, 0.03, segments=16), (0, 1.86, 0.2))
    m.node("LegLeft", (-0.14, 0.86, 0))
    m.add("jeans", cylinder(0.11, 0.78, 0.12, segments=12), (-0.14, 0.08, 0))
    m.add("boots", rounded_box((0.2, 0.12, 0.3), 0.05), (-0.14, 0.06, 0.04))
    m.node("LegRight", (0.14, 0.86, 0), mesh_of="LegLeft")
    return m


def truck():
    m = Model("truck", {"body": mat("#F26B38"), "cab": mat("#2F4A7A"), "glass": mat("#A9D6F5", 0.1),
                        "tyre": mat("#24262B", 0.9), "hub": mat(CHROME, 0.3, 0.9), "light": mat("#FFE28A", 0.2),
                        "floor": mat("#B8542A")})
    # Open cargo bed at the back (-Z), cab at the front (+Z).
    m.add("floor", box((2.5, 0.16, 4.2)), (0, 0.8, -0.9))
    for x in (-1.2, 1.2):
        m.add("body", box((0.1, 1.2, 4.2)), (x, 1.46, -0.9))
    m.add("body", box((2.5, 1.2, 0.1)), (0, 1.46, 1.15))
    m.add("cab", rounded_box((2.4, 1.7, 1.5), 0.12), (0, 1.45, 2.1))
    m.add("glass", box((2.1, 0.6, 0.02)), (0, 1.85, 2.86))
    for x in (-1.21, 1.21):
        m.add("glass", box((0.02, 0.55, 0.8)), (x, 1.85, 2.2))
    for x in (-0.85, 0.85):
        m.add("light", rounded_box((0.3, 0.16, 0.04), 0.03), (x, 0.95, 2.86))
    m.add("hub", box((2.5, 0.14, 0.12)), (0, 0.7, 2.92))
    # Wheels: cylinders turned onto the x axis (they then run from x - height to x).
    for z in (-2.2, -0.6, 2.0):
        for x in (-1.3, 1.3):
            m.add("tyre", cylinder(0.46, 0.3, segments=20), (x + 0.15, 0.46, z), (0, 0, 90))
            m.add("hub", cylinder(0.2, 0.32, segments=12), (x + 0.16 + (0.01 if x > 0 else -0.01), 0.46, z), (0, 0, 90))
    return m


# The world around the house: props scattered over the ground in many copies, each one mesh of
# one material painted by vertex, so that all copies of a prop are drawn in one instanced call.


def tree():
    m = Model("tree", {"trunk": mat("#7A5230", 0.9), "leaves": mat("#3F8F3A", 0.9), "leaves_light": mat("#5DAE45"),
                       "leaves_dark": mat("#2F7431")}, vertex_colours=True)
    m.add("trunk", cylinder(0.22, 1.6, 0.15, segments=7, caps=False), (0, 0, 0))
    m.add("leaves_dark", ellipsoid((1.25, 1.0, 1.25), 8, 5), (0, 2.0, 0))
    m.add("leaves", ellipsoid((0.95, 0.85, 0.95), 8, 5), (0.45, 2.55, 0.25))
    m.add("leaves_light", ellipsoid((0.8, 0.7, 0.8), 8, 5), (-0.35, 2.85, -0.2))
    return m


def pine():
    m = Model("pine", {"trunk": mat("#6B4727", 0.9), "needles": mat("#2E6E45", 0.9),
                       "needles_light": mat("#3F8A55")}, vertex_colours=True)
    m.add("trunk", cylinder(0.18, 0.9, 0.14, segments=6, caps=False), (0, 0, 0))
    for y, r, h, material in ((0.7, 1.2, 1.5, "needles"), (1.6, 0.95, 1.3, "needles_light"),
                              (2.4, 0.65, 1.2, "needles")):
        m.add(material, cylinder(r, h, 0.0, segments=8), (0, y, 0))
    return m


def bush():
    m = Model("bush", {"leaves": mat("#4E9A3F", 0.9), "leaves_light": mat("#6DB84E"),
                       "flower": mat("#F4D35E")}, vertex_colours=True)
    m.add("leaves", ellipsoid((0.7, 0.5, 0.6), 8, 5), (0, 0.4, 0))
    m.add("leaves_light", ellipsoid((0.5, 0.4, 0.45), 8, 5), (0.45, 0.35, 0.15))
    m.add("leaves_light", ellipsoid((0.45, 0.38, 0.45), 8, 5), (-0.4, 0.32, -0.1))
    for at in ((0.2, 0.82, 0.3), (-0.3, 0.7, 0.35), (0.55, 0.62, -0.2)):
        m.add("flower", sphere(0.08, 5, 3), at)
    return m


def fence():
    """Two metres of picket fence along x, centred on the origin: two posts, two rails, pickets."""
    m = Model("fence", {"wood": mat("#F1E6CF", 0.8), "post": mat("#D8C7A6", 0.8)}, vertex_colours=True)
    for x in (-1.0, 1.0):
        m.add("post", box((0.14, 1.0, 0.14)), (x, 0.5, 0))
        m.add("post", cylinder(0.1, 0.08, 0.0, segments=4), (x, 1.0, 0), (0, 45, 0))
    for y in (0.35, 0.75):
        m.add("wood", box((2.0, 0.08, 0.05)), (0, y, -0.06))
    for i in range(5):
        x = -0.8 + 0.4 * i
        m.add("wood", box((0.12, 0.8, 0.04)), (x, 0.46, 0.0))
        m.add("wood", cylinder(0.085, 0.1, 0.0, segments=4), (x, 0.86, 0.0), (0, 45, 0))
    return m


MODELS = [sofa, armchair, bed, bathtub, toilet, lamp, plant, fridge, stove, washer, tv, bookshelf, wardrobe, desk,
          table, cabinet, big_plant, worker, truck, tree, pine, bush, fence]


def main(names):
    made = [f() for f in MODELS if not names or f.__name__ in names]
    unknown = set(names) - {f.__name__ for f in MODELS}
    if unknown:
        sys.exit("unknown model(s): %s (known: %s)" % (", ".join(sorted(unknown)), ", ".join(f.__name__ for f in MODELS)))
    for model in made:
        write_gltf(model)


if __name__ == "__main__":
    main(sys.argv[1:])
