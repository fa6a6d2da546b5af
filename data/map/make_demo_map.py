#!/usr/bin/env python3
"""Writes the demo clickable map's layer sources (GeoJSON, Amersfoort / RD New)
and turns them into shape files with ogr2ogr: the river axes of the Rhine
branches around the Pannerdensche Kop, the measures' polygons, places, and a
background picture (Achtergrond.bmp with its world file: floodplains along
the rivers on polder land). The measures' polygons are written twice: as the
shape file "Projects.shp" (ID is the polygon's identifier, CODES its projects'
codes joined by '#') and as the library's own vector file "Projects.mpl"
(newer generation; vector identifier = polygon ID, vector name = the codes),
which the map document uses as its project layer: the clickable map finds
that layer by the file name "projects." and colours it by the projects'
states. Beside them the overview document Vivorived.overview.

The picture windows' data are written by ../media/make_demo_media.py from
the same geography. Run it from this folder after changing the data; the
files are kept in the repository so the build needs no GDAL."""
import json
import math
import struct
import subprocess

RD = {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::28992"}}

RIVERS = [
    ("Boven-Rijn", [(210500, 428300), (207000, 429800), (204500, 431400), (201500, 432600), (198600, 433300)]),
    ("Waal", [(198600, 433300), (196800, 431400), (194500, 430200), (191500, 429900), (188200, 429700), (185000, 429300), (182000, 428900)]),
    ("Pannerdensch Kanaal", [(198600, 433300), (199100, 435500), (198600, 437800), (197300, 439800), (195800, 441400)]),
    ("Neder-Rijn", [(195800, 441400), (193500, 442300), (191000, 443200), (188500, 443400), (185500, 443000)]),
    ("IJssel", [(195800, 441400), (196300, 443000), (196600, 444800), (197200, 446500)]),
]

# (codes, name, ring)
PROJECTS = [
    ("BR_UV_01", "Uiterwaardverlaging Rijnwaarden", [(203500, 431200), (205200, 431600), (205400, 430600), (203700, 430300)]),
    ("BR_OB_01#RET_BR_01", "Spijkse Overlaat en Rijnstrangen", [(206300, 429200), (208200, 430000), (208600, 429200), (206700, 428400)]),
    ("PK_NG_01", "Nevengeul Doornenburg", [(198600, 432400), (200400, 432900), (200600, 432300), (198800, 431800)]),
    ("PK_DV_01", "Dijkverlegging Loo", [(199300, 437200), (200300, 437500), (200500, 436200), (199600, 435900)]),
    ("WL_NG_01#WL_NG_02", "Nevengeulen Millingen en Ooij", [(193000, 429600), (198000, 430400), (198300, 429400), (193300, 428600)]),
    ("WL_DV_01", "Dijkverlegging Lent", [(187200, 430200), (188600, 430500), (188800, 429700), (187400, 429400)]),
    ("NR_UV_01", "Uiterwaardverlaging Meinerswijk", [(188600, 442900), (190800, 442700), (190700, 441900), (188700, 442100)]),
]

PLACES = [
    ("LOB", "Lobith", (206600, 431300)),
    ("NIJ", "Nijmegen", (187800, 428400)),
    ("ARN", "Arnhem", (190500, 444300)),
    ("MIL", "Millingen", (198400, 428700)),
    ("PAN", "Pannerden", (200300, 434300)),
    ("WES", "Westervoort", (197000, 442000)),
]


def write(name, features):
    with open(name + ".geojson", "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "name": name, "crs": RD, "features": features}, f, ensure_ascii=False, indent=1)
    subprocess.run(["ogr2ogr", "-f", "ESRI Shapefile", "-lco", "ENCODING=CP1252", name + ".shp", name + ".geojson"], check=True)


def feature(props, geometry):
    return {"type": "Feature", "properties": props, "geometry": geometry}


def write_shapes():
    write("Rivieren", [feature({"NAAM": n}, {"type": "LineString", "coordinates": pts}) for n, pts in RIVERS])
    write("Projects", [feature({"ID": i + 1, "CODES": c, "NAAM": n}, {"type": "Polygon", "coordinates": [ring + [ring[0]]]})
                       for i, (c, n, ring) in enumerate(PROJECTS)])
    write("Plaatsen", [feature({"CODE": c, "NAAM": n}, {"type": "Point", "coordinates": p}) for c, n, p in PLACES])


def distance_to_rivers(x, y):
    best = 1e30
    for _, pts in RIVERS:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(x - (ax + t * dx), y - (ay + t * dy)))
    return best


def background(name, x0, y0, x1, y1, cell):
    """A 24-bit bottom-up BMP: water, floodplain and polder by the distance to
    the nearest river axis; the world file places it (pixel centres)."""
    cols, rows = int((x1 - x0) / cell), int((y1 - y0) / cell)
    stride = (cols * 3 + 3) // 4 * 4
    pixels = bytearray()
    for r in range(rows - 1, -1, -1):  # bottom row first
        y = y1 - (r + 0.5) * cell
        row = bytearray()
        for c in range(cols):
            d = distance_to_rivers(x0 + (c + 0.5) * cell, y)
            rgb = (170, 205, 235) if d < 150 else (214, 232, 196) if d < 900 else (243, 239, 226)
            row += bytes((rgb[2], rgb[1], rgb[0]))
        pixels += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, cols, rows, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(name + ".bmp", "wb") as f:
        f.write(header + info + pixels)
    with open(name + ".bpw", "w", newline="\r\n") as f:
        f.write("%g\n0\n0\n%g\n%g\n%g\n" % (cell, -cell, x0 + cell / 2, y1 - cell / 2))


def write_mvl4(name, vectors, extent, label):
    """The library's own vector file, newer generation ("MVL4.0"), polygons
    only: 178-byte header, 32-byte index entries, identifiers and names as
    pointer tables with counted strings, coordinates as 32-bit integers
    (grid = metres). vectors: (id, name, ring) with the ring closed."""
    count = len(vectors)
    index_off = 178
    id_off = index_off + 32 * count

    def counted_table(texts, table_off):
        """A table of pointers (32-bit) to counted strings after it."""
        data_off = table_off + 4 * len(texts)
        table, data = b"", b""
        for text in texts:
            table += struct.pack("<i", data_off + len(data))
            b = text.encode("cp1252")
            data += bytes([len(b)]) + b
        return table, data, data_off

    id_table, id_data, id_data_off = counted_table([v[0] for v in vectors], id_off)
    name_table_off = id_data_off + len(id_data)
    name_table, name_data, name_data_off = counted_table([v[1] for v in vectors], name_table_off)
    coord_off = name_data_off + len(name_data)
    coords = b""
    index = b""
    max_points = 0
    for _, _, ring in vectors:
        pts = [(int(round(x)), int(round(y))) for x, y in ring]
        max_points = max(max_points, len(pts))
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        index += struct.pack("<iiiihhiii", min(xs), min(ys), max(xs), max(ys), 3, 1, len(pts), coord_off + len(coords), 0)
        for x, y in pts:
            coords += struct.pack("<ii", x, y)
    head = b"MVL4.0" + struct.pack("<dddd", *extent) + struct.pack("<iiii", *[int(v) for v in extent])
    head += struct.pack("<iiiii", count, 0, 0, count, max_points)
    head += label.encode("cp1252")[:32].ljust(32, b" ")
    head += struct.pack("<ii", 0, 0x006400) + struct.pack("<d", -1.0)
    head += struct.pack("<i", 0) + struct.pack("<d", 0.0)
    head += struct.pack("<ii", 0, 0x90EE90) + struct.pack("<ff", 1.0, 1.0)
    head += struct.pack("<iiiiiii", index_off, id_off, id_data_off, name_table_off, name_data_off, coord_off, 0)
    assert len(head) == 178
    with open(name, "wb") as f:
        f.write(head + index + id_table + id_data + name_table + name_data + coords)


def layer_section(number, path, name, styles=""):
    return ("[Layer%d]\nPath=.\\%s\nName=%s\nVisible=-1\nSelectable=0\nInLegend=0\nTransparency=0\n"
            "MinScale=0\nMaxScale=0\n%s" % (number, path, name, styles))


# The overview map: the background and the rivers only, without legend boxes.
OVERVIEW = ("[Map]\nVersion=ovnMap 2.5.311\nWindow=0,0,3000,2000,0\nZoomExtent=182000,427000,211000,447000\n"
            "BorderStyle=0\nTransparent=-1\nText=Vivorived overzicht\nForeColor=0\nBackColor=FFFFFF\nFontName=Arial\n"
            "FontSize=8\nFontBold=0\nFontItalic=0\nFontUnderLine=0\nFontStrikethru=0\nUnitMeter=1\nDataThematic=0\n\n"
            + layer_section(1, "Achtergrond.bmp", "Achtergrond") + "\n"
            + layer_section(2, "Rivieren.shp", "Rivieren", "LineStyle=0\nLineColor=C08000\nLineWidth=-1\nFillStyle=1\n"
                            "FillColor=FFFFFF\n"))


if __name__ == "__main__":
    write_shapes()
    background("Achtergrond", 182000, 427000, 211000, 447000, 200)
    write_mvl4("Projects.mpl", [(str(i + 1), c, ring + [ring[0]]) for i, (c, n, ring) in enumerate(PROJECTS)],
               (182000, 427000, 211000, 447000), "Maatregelen")
    with open("Vivorived.overview", "w", newline="\r\n", encoding="cp1252") as f:
        f.write(OVERVIEW)
