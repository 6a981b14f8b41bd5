#!/usr/bin/env python3
"""Writes the glTF 2.0 models that exercise the model reader the way real exports do, each one
file with its buffer and pictures embedded as data URIs:

    fuzz/corpus/model/textured_quad.gltf    a quad whose texture has a known orientation: red top
                                            left, yellow top right, green bottom left, blue
                                            bottom right (seen from the front, +Z)
    fuzz/corpus/model/two_sided_plane.gltf  a plane with doubleSided: true (seen from behind too)
    fuzz/corpus/model/vertex_colours.gltf   a quad painted by COLOR_0 (red below, green above)
    fuzz/corpus/model/quantized.gltf        the textured quad as a mesh optimiser quantizes it
                                            (KHR_mesh_quantization: whole short positions scaled
                                            by the node, byte normals, unsigned short uvs)
    fuzz/corpus/model/skinned_strip.gltf    a strip of two bones and a "Bend" animation
    assets/samples/gallery/models/walker.gltf
                                            the gallery's character: a blocky figure skinned to
                                            seven bones (rigidly, one bone per part), painted by
                                            vertex colours, with a looping "Walk" and a "Wave"

The meshopt-compressed copy (EXT_meshopt_compression) is written by fuzz/MakeSeeds.cpp, which
has meshoptimizer's encoder (Debian has no mesh optimiser program).

    python3 scripts/make_test_models.py

Standard library only. glTF is right-handed with +Y up, models face +Z.
"""
import base64
import json
import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus" / "model"
GALLERY = ROOT / "assets" / "samples" / "gallery" / "models"



def png(width, height, pixel):
    """PNG bytes of an RGB image; pixel(x, y) -> (r, g, b), y from the top."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


class Document:
    """A glTF document with one embedded buffer, filled accessor by accessor."""

    FORMATS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
    WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}

    def __init__(self, generator):
        self.blob = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": generator}, "bufferViews": [], "accessors": []}

    def accessor(self, values, kind, component=5126, normalized=False, bounds=False):
        width = self.WIDTHS[kind]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        while len(self.blob) % 4:
            self.blob.append(0)
        data = struct.pack("<%d%s" % (len(flat), self.FORMATS[component]), *flat)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)})
        self.blob.extend(data)
        a = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": component,
             "count": len(values), "type": kind}
        if normalized:
            a["normalized"] = True
        if bounds:
            a["min"] = [min(v[k] for v in values) for k in range(width)]
            a["max"] = [max(v[k] for v in values) for k in range(width)]
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def write(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.blob),
                                "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.blob)).decode()}]
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(self.doc, indent=1) + "\n")
        print("%-44s %6d bytes" % (path.relative_to(ROOT), path.stat().st_size))


# A unit quad in the x-y plane facing +Z; uvs put the image's top row (v = 0) at the top.
QUAD_P = [(-0.5, -0.5, 0), (0.5, -0.5, 0), (0.5, 0.5, 0), (-0.5, 0.5, 0)]
QUAD_N = [(0, 0, 1)] * 4
QUAD_UV = [(0, 1), (1, 1), (1, 0), (0, 0)]
QUAD_I = [0, 1, 2, 0, 2, 3]


def quad_picture():
    """2 x 2: red | yellow over green | blue."""
    colours = {(0, 0): (255, 0, 0), (1, 0): (255, 255, 0), (0, 1): (0, 160, 0), (1, 1): (0, 0, 255)}
    return "data:image/png;base64," + base64.b64encode(png(2, 2, lambda x, y: colours[(x, y)])).decode()


def textured_material(d):
    d.doc["images"] = [{"uri": quad_picture()}]
    d.doc["samplers"] = [{"magFilter": 9728, "minFilter": 9728, "wrapS": 33071, "wrapT": 33071}]
    d.doc["textures"] = [{"source": 0, "sampler": 0}]
    d.doc["materials"] = [{"name": "picture", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0},
                                                                       "metallicFactor": 0.0}}]


def textured_quad():
    d = Document("nestwork scripts/make_test_models.py")
    textured_material(d)
    attributes = {"POSITION": d.accessor(QUAD_P, "VEC3", bounds=True), "NORMAL": d.accessor(QUAD_N, "VEC3"),
                  "TEXCOORD_0": d.accessor(QUAD_UV, "VEC2")}
    d.doc["meshes"] = [{"primitives": [{"attributes": attributes, "indices": d.accessor(QUAD_I, "SCALAR", 5123),
                                        "material": 0}]}]
    d.doc["nodes"] = [{"name": "Quad", "mesh": 0}]
    d.write(CORPUS / "textured_quad.gltf")


def two_sided_plane():
    d = Document("nestwork scripts/make_test_models.py")
    d.doc["materials"] = [{"name": "card", "doubleSided": True,
                           "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.2, 0.1, 1.0]}}]
    attributes = {"POSITION": d.accessor(QUAD_P, "VEC3", bounds=True), "NORMAL": d.accessor(QUAD_N, "VEC3")}
    d.doc["meshes"] = [{"primitives": [{"attributes": attributes, "indices": d.accessor(QUAD_I, "SCALAR", 5123),
                                        "material": 0}]}]
    d.doc["nodes"] = [{"name": "Card", "mesh": 0}]
    d.write(CORPUS / "two_sided_plane.gltf")


def vertex_colours():
    d = Document("nestwork scripts/make_test_models.py")
    colours = [(1, 0, 0, 1), (1, 0, 0, 1), (0, 1, 0, 1), (0, 1, 0, 1)]
    # Normalised unsigned bytes, as exporters often write them.
    attributes = {"POSITION": d.accessor(QUAD_P, "VEC3", bounds=True), "NORMAL": d.accessor(QUAD_N, "VEC3"),
                  "COLOR_0": d.accessor([tuple(int(c * 255) for c in v) for v in colours], "VEC4", 5121, True)}
    d.doc["meshes"] = [{"primitives": [{"attributes": attributes, "indices": d.accessor(QUAD_I, "SCALAR", 5123)}]}]
    d.doc["nodes"] = [{"name": "Painted", "mesh": 0}]
    d.write(CORPUS / "vertex_colours.gltf")


def quantized():
    d = Document("nestwork scripts/make_test_models.py")
    d.doc["extensionsUsed"] = ["KHR_mesh_quantization", "KHR_texture_transform"]
    d.doc["extensionsRequired"] = ["KHR_mesh_quantization"]
    textured_material(d)
    # Positions: whole shorts of 1/1000, the node scales them back; uvs: normalised shorts.
    positions = [tuple(int(round(c * 1000)) for c in p) for p in QUAD_P]
    attributes = {"POSITION": d.accessor(positions, "VEC3", 5122, bounds=True),
                  "NORMAL": d.accessor([(0, 0, 127)] * 4, "VEC3", 5120, True),
                  "TEXCOORD_0": d.accessor([(int(u * 65535), int(v * 65535)) for u, v in QUAD_UV], "VEC2", 5123, True)}
    d.doc["meshes"] = [{"primitives": [{"attributes": attributes, "indices": d.accessor(QUAD_I, "SCALAR", 5121),
                                        "material": 0}]}]
    d.doc["nodes"] = [{"name": "Quad", "mesh": 0, "scale": [0.001, 0.001, 0.001]}]
    d.write(CORPUS / "quantized.gltf")


def skinned_strip():
    """Two bones up a strip 2 high; "Bend" turns the upper bone 90 degrees about z and back."""
    d = Document("nestwork scripts/make_test_models.py")
    rows = 5
    positions, joints, weights, indices = [], [], [], []
    for r in range(rows):
        y = 2.0 * r / (rows - 1)
        w = min(max(y - 0.5, 0.0), 1.0)  # the middle rows shared between the bones
        for x in (-0.15, 0.15):
            positions.append((x, y, 0))
            joints.append((0, 1, 0, 0))
            weights.append((1 - w, w, 0, 0))
    for r in range(rows - 1):
        a = r * 2
        indices += [a, a + 1, a + 3, a, a + 3, a + 2]
    attributes = {"POSITION": d.accessor(positions, "VEC3", bounds=True),
                  "NORMAL": d.accessor([(0, 0, 1)] * len(positions), "VEC3"),
                  "JOINTS_0": d.accessor(joints, "VEC4", 5121), "WEIGHTS_0": d.accessor(weights, "VEC4")}
    d.doc["materials"] = [{"name": "strip", "doubleSided": True,
                           "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.5, 0.9, 1.0]}}]
    d.doc["meshes"] = [{"primitives": [{"attributes": attributes, "indices": d.accessor(indices, "SCALAR", 5123),
                                        "material": 0}]}]
    ibm = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1)]
    d.doc["skins"] = [{"joints": [1, 2], "inverseBindMatrices": d.accessor(ibm, "MAT4")}]
    d.doc["nodes"] = [{"name": "Strip", "mesh": 0, "skin": 0}, {"name": "Lower", "children": [2]},
                      {"name": "Upper", "translation": [0, 1, 0]}]
    d.doc["scenes"] = [{"nodes": [0, 1]}]
    d.doc["scene"] = 0
    s = math.sqrt(0.5)
    times = d.accessor([0.0, 1.0, 2.0], "SCALAR")
    turns = d.accessor([(0, 0, 0, 1), (0, 0, s, s), (0, 0, 0, 1)], "VEC4")
    d.doc["animations"] = [{"name": "Bend", "samplers": [{"input": times, "output": turns}],
                            "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}]
    d.write(CORPUS / "skinned_strip.gltf")


def box(centre, size, colour, joint):
    """The 24 vertices and 12 triangles of a box, all bound to one joint."""
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    p, n, i = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            normal = [0, 0, 0]
            normal[axis] = sign
            u_axis, v_axis = [a for a in range(3) if a != axis]
            base = len(p)
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                q = [0, 0, 0]
                q[axis] = sign
                q[u_axis] = du
                q[v_axis] = dv
                p.append((cx + q[0] * hx, cy + q[1] * hy, cz + q[2] * hz))
                n.append(tuple(normal))
            tri = [base, base + 1, base + 2, base, base + 2, base + 3]
            # Counter-clockwise seen from outside: the corner order turns one way or the other
            # about the axis, so flip the triangles where they would face inwards.
            a, b, c = (p[base + k] for k in range(3))
            cross = [(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                     (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                     (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])]
            if sum(cross[k] * normal[k] for k in range(3)) < 0:
                tri = [base, base + 2, base + 1, base, base + 3, base + 2]
            i += tri
    return p, n, [colour] * 24, [(joint, 0, 0, 0)] * 24, i


def walker():
    d = Document("nestwork scripts/make_test_models.py")
    SHIRT, SKIN, TROUSERS, SHOES = (0.1, 0.3, 0.8, 1), (0.9, 0.6, 0.45, 1), (0.15, 0.15, 0.25, 1), (0.3, 0.15, 0.05, 1)
    # Joints: 0 hips, 1 left leg, 2 right leg, 3 chest, 4 left arm, 5 right arm, 6 head. The
    # figure's left is +x (it faces +Z).
    at = {0: (0, 0.9, 0), 1: (0.14, 0.9, 0), 2: (-0.14, 0.9, 0), 3: (0, 1.1, 0), 4: (0.34, 1.45, 0),
          5: (-0.34, 1.45, 0), 6: (0, 1.55, 0)}
    parts = [((0, 1.15, 0), (0.5, 0.6, 0.28), SHIRT, 3),
             ((0, 0.9, 0), (0.46, 0.14, 0.26), TROUSERS, 0),
             ((0.14, 0.47, 0), (0.18, 0.8, 0.2), TROUSERS, 1), ((-0.14, 0.47, 0), (0.18, 0.8, 0.2), TROUSERS, 2),
             ((0.14, 0.04, 0.04), (0.2, 0.08, 0.3), SHOES, 1), ((-0.14, 0.04, 0.04), (0.2, 0.08, 0.3), SHOES, 2),
             ((0.34, 1.17, 0), (0.13, 0.6, 0.15), SHIRT, 4), ((-0.34, 1.17, 0), (0.13, 0.6, 0.15), SHIRT, 5),
             ((0.34, 0.83, 0), (0.12, 0.1, 0.13), SKIN, 4), ((-0.34, 0.83, 0), (0.12, 0.1, 0.13), SKIN, 5),
             ((0, 1.72, 0), (0.3, 0.32, 0.3), SKIN, 6), ((0, 1.74, 0.16), (0.2, 0.05, 0.03), TROUSERS, 6)]
    P, N, C, J, I = [], [], [], [], []
    for centre, size, colour, joint in parts:
        p, n, c, j, i = box(centre, size, colour, joint)
        I += [k + len(P) for k in i]
        P += p
        N += n
        C += c
        J += j
    attributes = {"POSITION": d.accessor(P, "VEC3", bounds=True), "NORMAL": d.accessor(N, "VEC3"),
                  "COLOR_0": d.accessor(C, "VEC4"), "JOINTS_0": d.accessor(J, "VEC4", 5121),
                  "WEIGHTS_0": d.accessor([(1, 0, 0, 0)] * len(P), "VEC4")}
    d.doc["materials"] = [{"name": "figure", "pbrMetallicRoughness": {"metallicFactor": 0.0, "roughnessFactor": 0.8}}]
    d.doc["meshes"] = [{"name": "Figure", "primitives": [{"attributes": attributes,
                                                          "indices": d.accessor(I, "SCALAR", 5123), "material": 0}]}]
    parent = {1: 0, 2: 0, 3: 0, 4: 3, 5: 3, 6: 3}
    names = ["Hips", "LeftLeg", "RightLeg", "Chest", "LeftArm", "RightArm", "Head"]
    nodes = [{"name": "Figure", "mesh": 0, "skin": 0}]
    for j, name in enumerate(names):
        local = [at[j][k] - (at[parent[j]][k] if j in parent else 0) for k in range(3)]
        node = {"name": name, "translation": [round(v, 4) for v in local]}
        kids = [c + 1 for c, p in parent.items() if p == j]
        if kids:
            node["children"] = kids
        nodes.append(node)
    d.doc["nodes"] = nodes
    ibm = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -at[j][0], -at[j][1], -at[j][2], 1) for j in range(7)]
    d.doc["skins"] = [{"joints": [j + 1 for j in range(7)], "skeleton": 1, "inverseBindMatrices": d.accessor(ibm, "MAT4")}]
    d.doc["scenes"] = [{"nodes": [0, 1]}]
    d.doc["scene"] = 0

    def about_x(deg):
        r = math.radians(deg) / 2
        return (math.sin(r), 0, 0, math.cos(r))

    def about_z(deg):
        r = math.radians(deg) / 2
        return (0, 0, math.sin(r), math.cos(r))

    keys = [i / 8 for i in range(9)]  # a step every 1/8 s over a one-second stride
    swing = [30 * math.sin(2 * math.pi * t) for t in keys]
    times = d.accessor(keys, "SCALAR")
    samplers, channels = [], []

    def channel(node, path, values, kind):
        samplers.append({"input": times, "output": d.accessor(values, kind)})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})

    channel(2, "rotation", [about_x(s) for s in swing], "VEC4")  # left leg
    channel(3, "rotation", [about_x(-s) for s in swing], "VEC4")  # right leg
    channel(5, "rotation", [about_x(-0.8 * s) for s in swing], "VEC4")  # left arm against the left leg
    channel(6, "rotation", [about_x(0.8 * s) for s in swing], "VEC4")
    channel(1, "translation", [(0, 0.9 + 0.04 * abs(math.cos(2 * math.pi * t)), 0) for t in keys], "VEC3")
    walk = {"name": "Walk", "samplers": samplers, "channels": channels}
    samplers, channels = [], []
    channel(6, "rotation", [about_z(-150 + 25 * math.sin(4 * math.pi * t)) for t in keys], "VEC4")  # right arm up
    channel(7, "rotation", [about_z(8 * math.sin(2 * math.pi * t)) for t in keys], "VEC4")
    wave = {"name": "Wave", "samplers": samplers, "channels": channels}
    d.doc["animations"] = [walk, wave]
    d.write(GALLERY / "walker.gltf")


def main():
    for make in (textured_quad, two_sided_plane, vertex_colours, quantized, skinned_strip, walker):
        make()


if __name__ == "__main__":
    main()
