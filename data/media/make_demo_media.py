#!/usr/bin/env python3
"""Writes the demo data of the picture windows from the demo map's geography
(../map/make_demo_map.py), all of our own making:

- Photo/Air_200, Air_100, Air_050: aerial-photo tiles rendered from the
  geography (water, floodplain, polder parcels, towns, the measures' areas):
  4-km tiles "4_<x>_<y>.jpg" every 4 km over the whole map (and a row beyond
  it, for the areas at its edges) and 2-km tiles
  "<x>_<y>.jpg" around the side channels at Millingen (the 200-pixel scale);
- Contours: the measures' contours "<code>.gen", the river axes and dike lines
  of the branches (rivaswaal, rivasijssel, rivasnrijn, bandijk_w, bandijk_ij,
  bandijk_nr) and the kilometre markers bbpunt.bna;
- Photos: the measures' photos named in the reference database;
- Landschapsbeelden: "<code>_<n>.jpg" (1 the measures, 2 a map, 3 a view);

and writes the projects' whole-kilometre bounds and contour paths and the
photos' positions in kilometres into ../database/reference.sql. Needs
ImageMagick's convert. Run it from any folder after changing the geography.
"""
import importlib.util
import math
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("geo", os.path.join(HERE, "..", "map", "make_demo_map.py"))
geo = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(geo)

# The master picture: 25 m per pixel over the tiles' ground.
X0, Y0, X1, Y1, CELL = 180000, 421000, 214000, 453000, 25

# Projects without a polygon of their own that get an area on the map.
EXTRA_AREAS = {"RET_WL_01": (191, 195, 427, 430), "IJ_UV_01": (196, 198, 443, 446)}
# Projects outside the demo map: no area (not in the map's project list).
NO_AREA = ["MA_UV_01"]

BRANCH_AXES = {
    "rivaswaal": ["Boven-Rijn", "Waal"],
    "rivasijssel": ["Pannerdensch Kanaal", "IJssel"],
    "rivasnrijn": ["Neder-Rijn"],
}
BRANCH_DIKES = {"bandijk_w": ["Boven-Rijn", "Waal"], "bandijk_ij": ["Pannerdensch Kanaal", "IJssel"],
                "bandijk_nr": ["Neder-Rijn"]}

# Landscape pictures by project: which of the three exist.
LANDSCAPES = {"BR_UV_01": [1, 2, 3], "WL_NG_01": [1, 2, 3], "WL_DV_01": [2], "NR_UV_01": [1, 3], "IJ_UV_01": [1],
              "MA_UV_01": [1, 2]}
LEGEND = {"water": (120, 170, 220), "lowered": (190, 225, 150), "nature": (90, 150, 80), "dike": (160, 110, 70),
          "border": (230, 60, 60)}


def out(*parts):
    path = os.path.join(HERE, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def rivers():
    return dict(geo.RIVERS)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def near_segments():
    """The river segments that reach the tiles' ground (with a margin)."""
    m = 3000
    return [(a, b) for _, pts in geo.RIVERS for a, b in zip(pts, pts[1:])
            if min(a[0], b[0]) < X1 + m and max(a[0], b[0]) > X0 - m and min(a[1], b[1]) < Y1 + m and max(a[1], b[1]) > Y0 - m]


def river_distance(x, y, segments):
    return min(segment_distance(x, y, *a, *b) for a, b in segments)


def inside(x, y, ring):
    hit = False
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
            hit = not hit
    return hit


def render_master(path):
    """A binary PPM of the ground, y growing downward. Distances to the rivers
    come from a 100 m grid, interpolated per pixel; parcels and towns are
    computed per pixel."""
    cols, rows = (X1 - X0) // CELL, (Y1 - Y0) // CELL
    step = 100
    gc, gr = (X1 - X0) // step + 2, (Y1 - Y0) // step + 2
    segments = near_segments()
    grid = [[river_distance(X0 + i * step, Y1 - j * step, segments) for i in range(gc)] for j in range(gr)]
    boxes = [(min(p[0] for p in r), min(p[1] for p in r), max(p[0] for p in r), max(p[1] for p in r), r)
             for _, _, r in geo.PROJECTS]
    pixels = bytearray()
    for r in range(rows):
        y = Y1 - (r + 0.5) * CELL
        fj = (Y1 - y) / step
        j = int(fj)
        tj = fj - j
        for c in range(cols):
            x = X0 + (c + 0.5) * CELL
            fi = (x - X0) / step
            i = int(fi)
            ti = fi - i
            d = ((grid[j][i] * (1 - ti) + grid[j][i + 1] * ti) * (1 - tj)
                 + (grid[j + 1][i] * (1 - ti) + grid[j + 1][i + 1] * ti) * tj)
            if d < 110:
                rgb = (64, 88, 104)
            elif d < 140:
                rgb = (170, 160, 130)  # beach and groynes
            elif d < 900:
                shade = 8 if (int(x / 180) + int(y / 260)) % 2 else -6
                rgb = (108 + shade, 142 + shade, 74)
            else:
                # Polder parcels, long and narrow.
                k = (int((x + 0.4 * y) / 140) * 7 + int(y / 420) * 3) % 5
                rgb = [(150, 160, 92), (178, 168, 110), (112, 140, 72), (196, 188, 138), (132, 150, 84)][k]
                if 880 < d < 960:
                    rgb = (120, 112, 96)  # the dike road
            for _, name, (px, py), _ in geo.PLACES:
                if math.hypot(x - px, y - py) < 800:
                    rgb = (150, 120, 112) if (int(x / 60) + int(y / 60)) % 3 else (200, 196, 190)
            for bx0, by0, bx1, by1, ring in boxes:
                if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(x, y, ring) and d >= 110:
                    rgb = (92, 130, 82) if (int(x / 90) + int(y / 70)) % 4 else (80, 110, 120)
            pixels += bytes(rgb)
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (cols, rows) + pixels)
    return cols, rows


def crop(master, x0, y0, x1, y1, size, target, extra=()):
    """The ground x0..x1 by y0..y1 (metres) as a JPEG of size pixels across."""
    px, py = int((x0 - X0) / CELL), int((Y1 - y1) / CELL)
    w, h = int((x1 - x0) / CELL), int((y1 - y0) / CELL)
    height = int(round(size * h / w))
    subprocess.run(["convert", master, "-crop", "%dx%d+%d+%d" % (w, h, px, py), "+repage", "-resize",
                    "%dx%d!" % (size, height), *extra, "-strip", "-quality", "72", target], check=True)


def aerial_tiles(master):
    for folder, size in (("Air_200", 200), ("Air_100", 100), ("Air_050", 50)):
        for xc in range(184, 213, 4):
            for yc in range(425, 452, 4):
                crop(master, (xc - 2) * 1000, (yc - 2) * 1000, (xc + 2) * 1000, (yc + 2) * 1000, 2 * size,
                     out("Photo", folder, "4_%03d_%03d.jpg" % (xc, yc)))
    for xc in range(193, 200, 2):
        for yc in (427, 429, 431):
            crop(master, (xc - 1) * 1000, (yc - 1) * 1000, (xc + 1) * 1000, (yc + 1) * 1000, 200,
                 out("Photo", "Air_200", "%03d_%03d.jpg" % (xc, yc)))


def gen_block(name, pts):
    return "%s\r\n%d, 2\r\n" % (name, len(pts)) + "".join("%.0f, %.0f\r\n" % p for p in pts)


def offset_line(pts, distance):
    """The line moved sideways by distance (left of its direction when
    positive), each vertex along the mean of its segments' normals."""
    result = []
    for k, (x, y) in enumerate(pts):
        normals = []
        for a, b in ((k - 1, k), (k, k + 1)):
            if 0 <= a and b < len(pts):
                dx, dy = pts[b][0] - pts[a][0], pts[b][1] - pts[a][1]
                length = math.hypot(dx, dy)
                normals.append((-dy / length, dx / length))
        nx = sum(n[0] for n in normals) / len(normals)
        ny = sum(n[1] for n in normals) / len(normals)
        result.append((x + nx * distance, y + ny * distance))
    return result


def contours(areas):
    r = rivers()
    for name, branches in BRANCH_AXES.items():
        with open(out("Contours", name + ".gen"), "w", newline="") as f:
            f.write("".join(gen_block(b, r[b]) for b in branches))
    for name, branches in BRANCH_DIKES.items():
        with open(out("Contours", name + ".gen"), "w", newline="") as f:
            for b in branches:
                f.write(gen_block(b + " links", offset_line(r[b], 900)))
                f.write(gen_block(b + " rechts", offset_line(r[b], -900)))
    rings = {}
    for codes, _, ring in geo.PROJECTS:
        for code in codes.split("#"):
            rings[code] = ring + [ring[0]]
    for code, (x0, x1, y0, y1) in EXTRA_AREAS.items():
        m = 250
        rings[code] = [(x0 * 1000 + m, y0 * 1000 + m), (x1 * 1000 - m, y0 * 1000 + m), (x1 * 1000 - m, y1 * 1000 - m),
                       (x0 * 1000 + m, y1 * 1000 - m), (x0 * 1000 + m, y0 * 1000 + m)]
    for code, ring in rings.items():
        with open(out("Contours", code + ".gen"), "w", newline="") as f:
            f.write(gen_block(code, ring))
    # Kilometre markers along the Boven-Rijn and the Waal, every two
    # kilometres of the axis from km 858 at the border, as far as the
    # tiles reach: one point each, named by branch and kilometre.
    with open(out("Contours", "bbpunt.bna"), "w", newline="") as f:
        chainage, next_marker = 858000.0, 858000
        for branch in ("Boven-Rijn", "Waal"):
            pts = r[branch]
            for a, b in zip(pts, pts[1:]):
                length = math.hypot(b[0] - a[0], b[1] - a[1])
                while next_marker <= chainage + length:
                    t = (next_marker - chainage) / length
                    x, y = a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
                    if X0 <= x <= X1 and Y0 <= y <= Y1:
                        f.write('"%s","km %d",1\r\n%.0f,%.0f\r\n' % (branch, next_marker // 1000, x, y))
                    next_marker += 2000
                chainage += length
    return rings


def photo(target, width, height, seed):
    """A made-up view over a floodplain: sky, a row of trees on the dike, the
    river and the meadow, in perspective."""
    pixels = bytearray()
    horizon = int(height * (0.42 + 0.06 * (seed % 3)))
    for yy in range(height):
        for xx in range(width):
            if yy < horizon:
                t = yy / horizon
                rgb = (int(150 + 60 * t), int(185 + 45 * t), int(225 + 20 * t))
                if int((xx + seed * 40) / 90 + yy / 30) % 7 == 0 and yy < horizon * 0.6:
                    rgb = (236, 238, 242)
            elif yy < horizon + 12 and (xx // 14 + seed) % 5 != 0:
                rgb = (48, 78, 44)
            else:
                depth = (yy - horizon) / (height - horizon)
                river = abs(xx - width * (0.3 + 0.1 * seed % 2) - (yy - horizon) * 0.6) < 20 + 120 * depth
                if river:
                    rgb = (70, 100, 120)
                else:
                    stripe = int((yy - horizon) ** 1.3 / 9) % 2
                    rgb = (104 + 14 * stripe, 146 + 10 * stripe, 70)
            pixels += bytes(rgb)
    with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)
    subprocess.run(["convert", f.name, "-strip", "-quality", "70", target], check=True)
    os.unlink(f.name)


def landscapes(master, rings, bounds):
    for code, numbers in LANDSCAPES.items():
        if code in bounds:
            x0, x1, y0, y1 = bounds[code]
        else:
            x0, x1, y0, y1 = 193, 198, 428, 431  # a picture from elsewhere for the Meuse project
        ring = rings.get(code, [])
        gx0, gy1 = (x0 - 1) * 1000, (y1 + 1) * 1000
        w = (x1 - x0 + 2) * 1000
        scale = 640 / w

        def points(offset=0):
            return " ".join("%d,%d" % ((x - gx0) * scale + offset, (gy1 - y) * scale) for x, y in ring)

        for n in numbers:
            target = out("Landschapsbeelden", "%s_%d.jpg" % (code, n))
            if n == 1:
                draw = []
                if ring:
                    draw = ["-fill", "rgb%s" % (LEGEND["lowered"],), "-stroke", "rgb%s" % (LEGEND["border"],),
                            "-strokewidth", "2", "-draw", "polygon " + points()]
                crop(master, (x0 - 1) * 1000, (y0 - 1) * 1000, (x1 + 1) * 1000, (y1 + 1) * 1000, 640, target, draw)
            elif n == 2:
                draw = ["-colorspace", "Gray", "-fill", "none", "-stroke", "red", "-strokewidth", "3"]
                if ring:
                    draw += ["-draw", "polygon " + points()]
                crop(master, (x0 - 1) * 1000, (y0 - 1) * 1000, (x1 + 1) * 1000, (y1 + 1) * 1000, 640, target, draw)
            else:
                photo(target, 640, 453, 2)


def sql_fields(row):
    """The (start, end) of each top-level field of one "(...)" row."""
    spans, depth, quoted, start = [], 0, False, None
    for k, ch in enumerate(row):
        if quoted:
            if ch == "'":
                quoted = False
            continue
        if ch == "'":
            quoted = True
        elif ch == "(":
            depth += 1
            if depth == 1:
                start = k + 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                spans.append((start, k))
        elif ch == "," and depth == 1:
            spans.append((start, k))
            start = k + 1
    return spans


def replace_fields(line, values):
    spans = sql_fields(line)
    for index in sorted(values, reverse=True):
        a, b = spans[index]
        lead = line[a:b][: len(line[a:b]) - len(line[a:b].lstrip())]
        line = line[:a] + lead + values[index] + line[b:]
    return line


def update_sql(bounds):
    path = os.path.join(HERE, "..", "database", "reference.sql")
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = text.split("\n")
    table = None
    for k, line in enumerate(lines):
        if line.startswith("INSERT INTO"):
            m_table = re.match(r"INSERT INTO \"?(\w+)", line)
            table = m_table.group(1) if m_table else None
            continue
        m = re.match(r"  \('([^']*)'", line)
        if not m:
            continue
        if table == "Projects":
            code = m.group(1)
            if code in bounds:
                x0, x1, y0, y1 = bounds[code]
                lines[k] = replace_fields(line, {12: str(x0), 13: str(x1), 14: str(y0), 15: str(y1),
                                                 16: "'..\\Contours\\%s.gen'" % code})
            elif code in NO_AREA:
                lines[k] = replace_fields(line, {12: "0", 13: "0", 14: "0", 15: "0"})
        elif table == "Photos":
            spans = sql_fields(line)
            xs, ys = (line[a:b].strip() for a, b in spans[6:8])
            if float(xs) > 1000:  # metres still: make them kilometres
                lines[k] = replace_fields(line, {6: "%g" % (float(xs) / 1000), 7: "%g" % (float(ys) / 1000)})
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))


def photo_rows():
    path = os.path.join(HERE, "..", "database", "reference.sql")
    rows = []
    with open(path, encoding="utf-8") as f:
        table = None
        for line in f:
            if line.startswith("INSERT INTO"):
                m_table = re.match(r"INSERT INTO \"?(\w+)", line)
                table = m_table.group(1) if m_table else None
            elif table == "Photos" and line.startswith("  ('"):
                spans = sql_fields(line)
                name = line[spans[0][0]:spans[0][1]].strip().strip("'")
                rows.append((name.replace("\\", "/").split("/")[-1], int(line[spans[1][0]:spans[1][1]]),
                             int(line[spans[2][0]:spans[2][1]])))
    return rows


def project_bounds():
    bounds = {}
    for codes, _, ring in geo.PROJECTS:
        xs = [p[0] for p in ring]
        ys = [p[1] for p in ring]
        b = (math.floor(min(xs) / 1000), math.ceil(max(xs) / 1000), math.floor(min(ys) / 1000), math.ceil(max(ys) / 1000))
        for code in codes.split("#"):
            bounds[code] = b
    bounds.update(EXTRA_AREAS)
    return bounds


def main():
    bounds = project_bounds()
    with tempfile.TemporaryDirectory() as tmp:
        master = os.path.join(tmp, "master.ppm")
        render_master(master)
        aerial_tiles(master)
        rings = contours(bounds)
        landscapes(master, rings, bounds)
    for seed, (name, w, h) in enumerate(photo_rows()):
        photo(out("Photos", name), w, h, seed)
    update_sql(bounds)


if __name__ == "__main__":
    main()
