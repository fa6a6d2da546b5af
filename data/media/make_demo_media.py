#!/usr/bin/env python3
"""Writes the demo data of the picture windows from the demo map's geography
(../map/make_demo_map.py), all of our own making:

- Photo/Air_200, Air_100, Air_050: aerial-photo tiles rendered from the
  geography (water, floodplain, polder parcels, towns, the measures' areas):
  4-km tiles "4_<x>_<y>.jpg" on a 4-km lattice over every measure's picture
  (its area with a kilometre around it, as the aerial-photo window composes
  it), and 2-km tiles "<x>_<y>.jpg" around the side channels at Millingen
  (the 200-pixel scale);
- Contours: every measure's contour "<code>.gen" (its area on the map), the
  river axes and dike lines of the branches (rivaswaal, rivasijssel,
  rivasnrijn, bandijk_w, bandijk_ij, bandijk_nr) and the kilometre markers
  of the branches bbpunt.bna;
- Photos: the measures' photos named in the reference database;
- Landschapsbeelden: "<code>_<n>.jpg" (1 the measures, 2 a map, 3 a view);
- Visualisaties: "<code>_voor.jpg" and "<code>_na.jpg", the measure's area
  before and after it is carried out, for the measures that have both;

and writes every measure's whole-kilometre bounds and contour path, the
visualisations' paths, every measure's number of photos (its rows of
"Photos"), the map's "Polygons" table and the photos' positions in
kilometres into ../database/reference.sql. Needs ImageMagick's convert.
Run it from any folder after changing the geography (after
../map/make_demo_map.py).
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

# Metres per pixel of the rendered ground.
CELL = 25
# The 2-km tiles: their centres.
TWO_KM_TILES = [(x, y) for x in range(193, 200, 2) for y in (427, 429, 431)]
# The measures with a visualisation (both pictures) and the kind of their
# "after" picture.
VISUALISATIONS = {"WL_NG_01": "channel", "WL_DV_01": "dike"}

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


def inside(x, y, ring):
    hit = False
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
            hit = not hit
    return hit


def box_of(ring):
    return min(p[0] for p in ring), min(p[1] for p in ring), max(p[0] for p in ring), max(p[1] for p in ring)


def near(box, x0, y0, x1, y1, margin):
    return box[0] < x1 + margin and box[2] > x0 - margin and box[1] < y1 + margin and box[3] > y0 - margin


def render(path, x0, y0, x1, y1, cell=CELL, measures=True):
    """A binary PPM of the ground x0..x1 by y0..y1 (metres), y growing
    downward: water, beach, floodplain, polder parcels with the dike road,
    towns and (with measures) the measures' areas. Each river has its own
    water and floodplain widths; the distances to them come from a grid of
    100 m, interpolated per pixel."""
    cols, rows = int(round((x1 - x0) / cell)), int(round((y1 - y0) / cell))
    step = 100
    m = 3000
    segments = []
    for name, pts in geo.RIVERS:
        water, plain = geo.RIVER_WIDTHS.get(name, geo.DEFAULT_WIDTH)
        for a, b in zip(pts, pts[1:]):
            if near(box_of([a, b]), x0, y0, x1, y1, m + plain):
                segments.append((a, b, water, plain))
    gc, gr = int((x1 - x0) / step) + 2, int((y1 - y0) / step) + 2

    def margins(x, y):
        w = f = 1e9
        for (ax, ay), (bx, by), water, plain in segments:
            d = segment_distance(x, y, ax, ay, bx, by)
            w, f = min(w, d - water), min(f, d - plain)
        return w, f

    grid = [[margins(x0 + i * step, y1 - j * step) for i in range(gc)] for j in range(gr)]
    lakes = [r for r in ([[(x * 1000, y * 1000) for x, y in ring] for ring in geo.WATERS])
             if near(box_of(r), x0, y0, x1, y1, 0)]
    towns = [(px, py) for _, _, (px, py), _ in geo.PLACES if near((px, py, px, py), x0, y0, x1, y1, 900)]
    areas = []
    if measures:
        for _, _, ring, zone in geo.POLYGONS:
            b = box_of(ring)
            if near(b, x0, y0, x1, y1, 0):
                areas.append((b, ring, zone))
    pixels = bytearray()
    for r in range(rows):
        y = y1 - (r + 0.5) * cell
        fj = (y1 - y) / step
        j = min(int(fj), gr - 2)
        tj = fj - j
        for c in range(cols):
            x = x0 + (c + 0.5) * cell
            fi = (x - x0) / step
            i = min(int(fi), gc - 2)
            ti = fi - i
            a, b, cc, dd = grid[j][i], grid[j][i + 1], grid[j + 1][i], grid[j + 1][i + 1]
            w = (a[0] * (1 - ti) + b[0] * ti) * (1 - tj) + (cc[0] * (1 - ti) + dd[0] * ti) * tj
            f = (a[1] * (1 - ti) + b[1] * ti) * (1 - tj) + (cc[1] * (1 - ti) + dd[1] * ti) * tj
            if w < 0 or any(inside(x, y, lake) for lake in lakes):
                rgb = (64, 88, 104)
            elif w < 30:
                rgb = (170, 160, 130)  # beach and groynes
            elif f < 0:
                shade = 8 if (int(x / 180) + int(y / 260)) % 2 else -6
                rgb = (108 + shade, 142 + shade, 74)
            else:
                # Polder parcels, long and narrow.
                k = (int((x + 0.4 * y) / 140) * 7 + int(y / 420) * 3) % 5
                rgb = [(150, 160, 92), (178, 168, 110), (112, 140, 72), (196, 188, 138), (132, 150, 84)][k]
            if -20 < f < 60:
                rgb = (120, 112, 96)  # the dike road
            for px, py in towns:
                if math.hypot(x - px, y - py) < 800:
                    rgb = (150, 120, 112) if (int(x / 60) + int(y / 60)) % 3 else (200, 196, 190)
            if w >= 0:
                for (bx0, by0, bx1, by1), ring, zone in areas:
                    if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(x, y, ring):
                        if zone == "retention":
                            rgb = (rgb[0] - 20, rgb[1] + 10, min(255, rgb[2] + 40))
                        else:
                            rgb = (92, 130, 82) if (int(x / 90) + int(y / 70)) % 4 else (80, 110, 120)
            pixels += bytes(max(0, min(255, v)) for v in rgb)
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (cols, rows) + pixels)
    return cols, rows


def jpeg(source, target, size, extra=()):
    """The picture as a JPEG of size pixels across (height in proportion)."""
    subprocess.run(["convert", source, "-resize", "%dx" % size, *extra, "-strip", "-quality", "72", target], check=True)


def odd_outward(value, down):
    """A bound as the aerial-photo window makes it: rounded, an even result
    moved to the odd neighbour outward."""
    r = round(value)
    if r % 2 == 0:
        r += -1 if down else 1
    return r


def lattice_tiles(bounds):
    """The centres (km) of the 4-km tiles on the lattice (x a multiple of 4,
    y one more) that the aerial-photo window loads for a measure's bounds."""
    xmin, xmax, ymin, ymax = bounds
    min_x, max_x = odd_outward(xmin, True), odd_outward(xmax, False)
    min_y, max_y = odd_outward(ymin, True), odd_outward(ymax, False)
    rows = min(25, (max_y - min_y) // 2 + 1)
    xs = range(min_x - 1, max_x + 4)
    ys = range(min_y - 2, min_y + 2 * rows + 1)
    return {(x, y) for x in xs if x % 4 == 0 for y in ys if y % 4 == 1}


def aerial_tiles(bounds, tmp):
    tiles = set()
    for b in bounds.values():
        tiles |= lattice_tiles(b)
    for xc, yc in sorted(tiles):
        ground = os.path.join(tmp, "tile.ppm")
        render(ground, (xc - 2) * 1000, (yc - 2) * 1000, (xc + 2) * 1000, (yc + 2) * 1000)
        for folder, size in (("Air_200", 200), ("Air_100", 100), ("Air_050", 50)):
            jpeg(ground, out("Photo", folder, "4_%03d_%03d.jpg" % (xc, yc)), 2 * size)
    for xc, yc in TWO_KM_TILES:
        ground = os.path.join(tmp, "tile.ppm")
        render(ground, (xc - 1) * 1000, (yc - 1) * 1000, (xc + 1) * 1000, (yc + 1) * 1000)
        jpeg(ground, out("Photo", "Air_200", "%03d_%03d.jpg" % (xc, yc)), 200)
    return tiles


def gen_block(name, pts):
    return "%s\r\n%d, 2\r\n" % (name, len(pts)) + "".join("%.0f, %.0f\r\n" % p for p in pts)


def contours():
    r = rivers()
    for name, branches in BRANCH_AXES.items():
        with open(out("Contours", name + ".gen"), "w", newline="") as f:
            f.write("".join(gen_block(b, r[b]) for b in branches))
    for name, branches in BRANCH_DIKES.items():
        with open(out("Contours", name + ".gen"), "w", newline="") as f:
            for b in branches:
                f.write(gen_block(b + " links", geo.offset_line(r[b], 900)))
                f.write(gen_block(b + " rechts", geo.offset_line(r[b], -900)))
    for code, ring in geo.MEASURE_RINGS.items():
        with open(out("Contours", code + ".gen"), "w", newline="") as f:
            f.write(gen_block(code, ring + [ring[0]]))
    # Kilometre markers every two kilometres along every branch of the
    # reference data: one point each, named by branch and kilometre.
    with open(out("Contours", "bbpunt.bna"), "w", newline="") as f:
        for river_id, (axis, first, last, _) in sorted(geo.BRANCHES.items()):
            pts = geo.AXES[axis]
            for k in range(int(math.ceil(first / 2)) * 2, int(last) + 1, 2):
                c = geo.km_chainage(river_id, k)
                x, y = geo.sub_line(pts, c, c)[0]
                f.write('"%s","km %d",1\r\n%.0f,%.0f\r\n' % (axis, k, x, y))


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


def frame_of(ring, ratio=4 / 3, margin=1000):
    """The ground around a ring, with a margin, widened to the ratio of
    width to height."""
    x0, y0, x1, y1 = box_of(ring)
    x0, y0, x1, y1 = x0 - margin, y0 - margin, x1 + margin, y1 + margin
    w, h = x1 - x0, y1 - y0
    if w < h * ratio:
        x0, x1 = (x0 + x1) / 2 - h * ratio / 2, (x0 + x1) / 2 + h * ratio / 2
    else:
        y0, y1 = (y0 + y1) / 2 - w / ratio / 2, (y0 + y1) / 2 + w / ratio / 2
    return x0, y0, x1, y1


def pixel_points(ring, frame, width):
    x0, y0, x1, y1 = frame
    scale = width / (x1 - x0)
    return " ".join("%d,%d" % ((x - x0) * scale, (y1 - y) * scale) for x, y in ring)


def landscapes(tmp):
    for code, numbers in LANDSCAPES.items():
        ring = geo.MEASURE_RINGS[code]
        frame = frame_of(ring)
        ground = os.path.join(tmp, "landscape.ppm")
        render(ground, *frame, cell=(frame[2] - frame[0]) / 640)
        for n in numbers:
            target = out("Landschapsbeelden", "%s_%d.jpg" % (code, n))
            if n == 1:
                jpeg(ground, target, 640, ["-fill", "rgb%s" % (LEGEND["lowered"],), "-stroke", "rgb%s" % (LEGEND["border"],),
                                           "-strokewidth", "2", "-draw", "polygon " + pixel_points(ring, frame, 640)])
            elif n == 2:
                jpeg(ground, target, 640, ["-colorspace", "Gray", "-fill", "none", "-stroke", "red", "-strokewidth", "3",
                                           "-draw", "polygon " + pixel_points(ring, frame, 640)])
            else:
                photo(target, 640, 453, 2)


def visualisations(tmp):
    """The measure's area before (the ground as it is) and after (a side
    channel through it, or the floodplain out to a new dike along its far
    edge), 640 by 480 pixels."""
    for code, kind in VISUALISATIONS.items():
        ring = geo.MEASURE_RINGS[code]
        frame = frame_of(ring)
        ground = os.path.join(tmp, "visualisation.ppm")
        render(ground, *frame, cell=(frame[2] - frame[0]) / 640, measures=False)
        jpeg(ground, out("Visualisaties", code + "_voor.jpg"), 640)
        points = pixel_points(ring, frame, 640)
        half = len(ring) // 2
        if kind == "channel":
            # The channel along the middle of the area, a third of its width.
            middle = [((ring[k][0] + ring[-1 - k][0]) / 2, (ring[k][1] + ring[-1 - k][1]) / 2) for k in range(half)]
            across = math.hypot(ring[0][0] - ring[-1][0], ring[0][1] - ring[-1][1])
            width = max(3, across / 3 * 640 / (frame[2] - frame[0]))
            draw = ["-fill", "rgb(108,142,74)", "-draw", "polygon " + points, "-fill", "none", "-stroke", "rgb(64,88,104)",
                    "-strokewidth", "%d" % width, "-draw", "stroke-linejoin round stroke-linecap round polyline "
                    + pixel_points(middle, frame, 640)]
        else:
            far = pixel_points(ring[half:], frame, 640)
            draw = ["-fill", "rgb(116,150,80)", "-draw", "polygon " + points,
                    "-fill", "none", "-stroke", "rgb(120,112,96)", "-strokewidth", "5", "-draw", "polyline " + far]
        jpeg(ground, out("Visualisaties", code + "_na.jpg"), 640, draw)


def replace_fields(line, values):
    spans = geo.sql_fields(line)
    for index in sorted(values, reverse=True):
        a, b = spans[index]
        lead = line[a:b][: len(line[a:b]) - len(line[a:b].lstrip())]
        line = line[:a] + lead + values[index] + line[b:]
    return line


def polygon_rows():
    """The "Polygons" table's rows, four to a line."""
    cells = ["(%d, '%s')" % (i + 1, codes) for i, (codes, _, _, _) in enumerate(geo.POLYGONS)]
    lines = ["  " + ", ".join(cells[k:k + 4]) for k in range(0, len(cells), 4)]
    return ",\n".join(lines) + ";"


def update_sql(bounds):
    path = geo.REFERENCE_SQL
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    text = re.sub(r'(INSERT INTO "Polygons" VALUES\n)(?:  \(.*\n)*?(?:  \(.*;\n)', lambda m: m.group(1) + polygon_rows() + "\n",
                  text, count=1)
    # The spreadsheet shows a measure's photo icon by its count, the photo
    # window lists its rows of "Photos": the count is those rows.
    photos = {}
    for row in geo.sql_rows("Photos"):
        photos[row[3].upper()] = photos.get(row[3].upper(), 0) + 1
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
            lines[k] = line = replace_fields(line, {11: str(photos.get(code.upper(), 0))})
            if code in bounds:
                x0, x1, y0, y1 = bounds[code]
                values = {12: str(x0), 13: str(x1), 14: str(y0), 15: str(y1), 16: "'..\\Contours\\%s.gen'" % code}
                if code in VISUALISATIONS:
                    values.update({17: "'..\\Visualisaties\\%s_voor.jpg'" % code, 18: "'..\\Visualisaties\\%s_na.jpg'" % code})
                lines[k] = replace_fields(line, values)
        elif table == "Photos":
            spans = geo.sql_fields(line)
            xs, ys = (line[a:b].strip() for a, b in spans[6:8])
            if float(xs) > 1000:  # metres still: make them kilometres
                lines[k] = replace_fields(line, {6: "%g" % (float(xs) / 1000), 7: "%g" % (float(ys) / 1000)})
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))


def photo_rows():
    return [(r[0].replace("\\", "/").split("/")[-1], int(r[1]), int(r[2])) for r in geo.sql_rows("Photos")]


def measure_bounds():
    """Every measure's area in whole kilometres: (xmin, xmax, ymin, ymax)."""
    bounds = {}
    for code, ring in geo.MEASURE_RINGS.items():
        x0, y0, x1, y1 = box_of(ring)
        bounds[code] = (math.floor(x0 / 1000), math.ceil(x1 / 1000), math.floor(y0 / 1000), math.ceil(y1 / 1000))
    return bounds


def main():
    bounds = measure_bounds()
    # The tiles are written anew: those of a former geography go.
    for folder in ("Air_200", "Air_100", "Air_050"):
        tiles = os.path.join(HERE, "Photo", folder)
        for name in os.listdir(tiles) if os.path.isdir(tiles) else []:
            os.unlink(os.path.join(tiles, name))
    with tempfile.TemporaryDirectory() as tmp:
        aerial_tiles(bounds, tmp)
        contours()
        landscapes(tmp)
        visualisations(tmp)
    for seed, (name, w, h) in enumerate(photo_rows()):
        photo(out("Photos", name), w, h, seed)
    update_sql(bounds)


if __name__ == "__main__":
    main()
