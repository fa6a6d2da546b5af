#!/usr/bin/env python3
"""Writes the small own-format vector files the vector tests read.

Run from any folder; the files land beside this script. The writer is
independent of the library's reader: it lays the files out from the format's
byte tables (little endian, no padding, fixed text padded with spaces,
counted strings of one length byte and the characters).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

POINT, LINE, POLYGON, ARC = 1, 2, 3, 4


def counted(text):
    b = text.encode("cp1252")
    return bytes([len(b)]) + b


def fixed(text, n):
    return text.encode("cp1252")[:n].ljust(n, b" ")


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def write(path, gen, extent, int_extent, vectors, name="", tag=None, styles=None):
    """vectors: list of dicts with type, sections (list of point lists on the
    grid), id, name."""
    mvl4 = gen == 4
    styles = styles or {}
    hdr_size = 178 if mvl4 else 110
    entry_size = 32 if mvl4 else 16
    count = len(vectors)
    index_off = hdr_size
    id_off = index_off + count * entry_size
    # IDs
    if mvl4:
        id_table_size = 4 * count
        id_data_off = id_off + id_table_size
        id_data = b""
        id_ptrs = []
        for v in vectors:
            id_ptrs.append(id_data_off + len(id_data))
            id_data += counted(v.get("id", ""))
        ids_block = b"".join(struct.pack("<i", p) for p in id_ptrs) + id_data
    else:
        id_data_off = 0
        ids_block = b"".join(fixed(v.get("id", ""), 8) for v in vectors)
    name_table_off = id_off + len(ids_block)
    name_data_off = name_table_off + 4 * count
    name_data = b""
    name_ptrs = []
    for v in vectors:
        if v.get("name"):
            name_ptrs.append(name_data_off + len(name_data))
            name_data += counted(v["name"])
        else:
            name_ptrs.append(0)
    names_block = b"".join(struct.pack("<i", p) for p in name_ptrs) + name_data
    coord_off = name_data_off + len(name_data)
    coords = b""
    index = b""
    counts = {POINT: 0, LINE: 0, POLYGON: 0}
    max_points = 0
    for v in vectors:
        sections = v["sections"]
        pts = [p for s in sections for p in s]
        n = len(pts)
        max_points = max(max_points, n)
        if v["type"] in counts:
            counts[v["type"]] += 1
        data_off = coord_off + len(coords)
        if len(sections) > 1:
            for s in sections:
                coords += struct.pack("<i" if mvl4 else "<H", len(s))
        if n > 1:
            for x, y in pts:
                coords += struct.pack("<ii" if mvl4 else "<hh", x, y)
        box = bbox(pts)
        if mvl4:
            index += struct.pack("<iiiihhiii", *box, v["type"], len(sections), n, data_off, 0)
        else:
            tas = v["type"] + (len(sections) - 1) * 16
            index += struct.pack("<hhhhhhi", *box, tas, n, data_off)
    if mvl4:
        head = fixed(tag or "MVL4.0", 6)
        head += struct.pack("<dddd", *extent) + struct.pack("<iiii", *int_extent)
        head += struct.pack("<iiiii", count, counts[LINE], counts[POINT], counts[POLYGON], max_points)
        head += fixed(name, 32)
        head += struct.pack("<ii", styles.get("LineStyle", 0), styles.get("LineColor", 0x800000))
        head += struct.pack("<d", styles.get("LineWidth", -1.0))
        head += struct.pack("<i", styles.get("SymbolStyle", 1))
        head += struct.pack("<d", styles.get("SymbolSize", -6.0))
        head += struct.pack("<ii", styles.get("FillStyle", 0), styles.get("FillColor", 0xC0FFC0))
        head += struct.pack("<ff", 1.0, 1.0)
        head += struct.pack("<iiiiiii", index_off, id_off, id_data_off, name_table_off, name_data_off, coord_off, 0)
    else:
        head = fixed(tag or "MPL3.0", 6)
        head += struct.pack("<ffff", *extent) + struct.pack("<hhhh", *int_extent)
        head += struct.pack("<HHHHH", count, counts[LINE], counts[POINT], counts[POLYGON], max_points)
        head += fixed(name, 16)
        head += struct.pack("<hi", styles.get("LineStyle", 0), styles.get("LineColor", 0x800000))
        head += struct.pack("<f", styles.get("LineWidth", -1.0))
        head += struct.pack("<hf", styles.get("SymbolStyle", 1), styles.get("SymbolSize", -6.0))
        head += struct.pack("<hi", styles.get("FillStyle", 0), styles.get("FillColor", 0xC0FFC0))
        head += struct.pack("<ff", 1.0, 1.0)
        head += struct.pack("<iiiiii", index_off, id_off, name_table_off, name_data_off, coord_off, 0)
    assert len(head) == hdr_size, len(head)
    data = head + index + ids_block + names_block + coords
    with open(os.path.join(HERE, path), "wb") as f:
        f.write(data)


# A 100 x 100 world on the grid -16383..16383 (1 world unit = 327.66 steps),
# drawn in the tests into a 101 x 101 pixel frame, so one world unit is one
# pixel. g() turns world units into grid steps.
def g(v):
    return round(v * 327.66) - 16383


def sq(x0, y0, x1, y1):
    return [(g(x0), g(y0)), (g(x1), g(y0)), (g(x1), g(y1)), (g(x0), g(y1)), (g(x0), g(y0))]


SAMPLE = [
    {"type": POLYGON, "sections": [sq(10, 10, 40, 40)], "id": "P1", "name": "Polder"},
    {"type": POLYGON, "sections": [sq(50, 10, 90, 50), sq(60, 20, 80, 40)], "id": "P2", "name": "Ring"},
    {"type": LINE, "sections": [[(g(5), g(70)), (g(95), g(70)), (g(95), g(95))]], "id": "L1", "name": "Dijk"},
    {"type": POINT, "sections": [[(g(20), g(80))]], "id": "PT1", "name": ""},
]

EXTENT = (0.0, 0.0, 100.0, 100.0)

write("sample3.mpl", 3, EXTENT, (-16383, -16383, 16383, 16383), SAMPLE, name="  Rivers ")
write("sample4.mpl", 4, EXTENT, (-16383, -16383, 16383, 16383),
      SAMPLE + [{"type": ARC, "sections": [[(g(30), g(45)), (g(70), g(65)), (g(70), g(55)), (g(30), g(55))]],
                 "id": "A1", "name": "Boog"}],
      name="Rivers")
# Header widening: counts stored as 0xFFFF and an integer extent value
# 0xC001 (-16383); name of exactly 16 characters; no vectors follow.
with open(os.path.join(HERE, "header3.mpl"), "wb") as f:
    head = b"MPL3.0" + struct.pack("<ffff", 1.5, 2.5, 101.5, 52.5)
    head += struct.pack("<HHHH", 0xC001, 0xE001, 0x3FFF, 0x1FFF)
    head += struct.pack("<HHHHH", 0xFFFF, 3, 2, 1, 40000)
    head += fixed("Maas en Waal 16c", 16)
    head += struct.pack("<hi", -2, 0x0000FF) + struct.pack("<f", 0.5)
    head += struct.pack("<hf", 0, 0.0) + struct.pack("<hi", 3, 0x00FF00)
    head += struct.pack("<ff", 2.0, 3.0)
    head += struct.pack("<iiiiii", 110, 200, 300, 400, 500, 0)
    assert len(head) == 110
    f.write(head)

# Hit tests: the world 0..200 on the grid -10000..10000, 100 steps per
# world unit. Two overlapping squares, a ring with a hole, a point, a line
# of two sections and (newer generation) an arc of radius 10 round (100, 150).
def h(v):
    return round(v * 100) - 10000


def hsq(x0, y0, x1, y1):
    return [(h(x0), h(y0)), (h(x1), h(y0)), (h(x1), h(y1)), (h(x0), h(y1)), (h(x0), h(y0))]


HITS = [
    {"type": POLYGON, "sections": [hsq(10, 10, 60, 60)], "id": "A", "name": "Eerste"},
    {"type": POLYGON, "sections": [hsq(40, 40, 90, 90)], "id": "B", "name": "Tweede"},
    {"type": POLYGON, "sections": [hsq(120, 10, 190, 80), hsq(140, 30, 170, 60)], "id": "R", "name": "Ring"},
    {"type": POINT, "sections": [[(h(150), h(100))]], "id": "P", "name": "Punt"},
    {"type": LINE, "sections": [[(h(20), h(150)), (h(40), h(150))], [(h(60), h(170)), (h(80), h(170))]],
     "id": "L", "name": "Lijn"},
]
write("hits3.mpl", 3, (0.0, 0.0, 200.0, 200.0), (-10000, -10000, 10000, 10000), HITS, name="Hits")
write("hits4.mpl", 4, (0.0, 0.0, 200.0, 200.0), (-10000, -10000, 10000, 10000),
      HITS + [{"type": ARC, "sections": [[(h(90), h(140)), (h(110), h(160)), (h(110), h(150)), (h(90), h(150))]],
               "id": "C", "name": "Boog"}], name="Hits")
