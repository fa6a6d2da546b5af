#!/usr/bin/env python3
"""Writes the demo clickable map's layer sources (GeoJSON, Amersfoort / RD New)
and turns them into shape files with ogr2ogr: the river axes of the Rhine
branches (Boven-Rijn, Waal and Merwede, Pannerdensch Kanaal, Neder-Rijn and
Lek, IJssel) and of the Meuse with their mouths, a few canals, the measures'
polygons, places, and a background picture (Achtergrond.bmp with its world
file: sea and lakes, floodplains along the rivers, the Veluwe and the
Utrechtse Heuvelrug, towns, polder land, Germany and Belgium beyond the
border). The
geography is made up but follows the real rivers through the real places;
it covers the rivers area the map window opens on (x 85-240 km, y 408-514
km) with a margin, so the overview map shows that view as a box inside it.
The measures' polygons are written twice: as the
shape file "Projects.shp" (ID is the polygon's identifier, CODES its projects'
codes joined by '#') and as the library's own vector file "Projects.mpl"
(newer generation; vector identifier = polygon ID, vector name = the codes),
which the map document uses as its project layer: the clickable map finds
that layer by the file name "projects." and colours it by the projects'
states. Beside them the overview document Vivorived.overview; the zoom
extent of Vivorived.map is set to the window's opening view.

The picture windows' data are written by ../media/make_demo_media.py from
the same geography. Run it from this folder after changing the data; the
files are kept in the repository so the build needs no GDAL."""
import json
import math
import os
import re
import struct
import subprocess

RD = {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::28992"}}

# The background's ground (metres): the map window's opening view with a
# margin on every side, and south along the Meuse to Maastricht; the
# overview map shows all of it.
AREA = (60000, 305000, 265000, 537000)
# The view the map window opens on (Xmin, Ymin, Xmax, Ymax).
OPENING_VIEW = (85000, 408000, 240000, 514000)


def km(*points):
    """Points given in kilometres, as whole metres."""
    return [(int(round(x * 1000)), int(round(y * 1000))) for x, y in points]


# (name, axis in metres). The branches around the Pannerdensche Kop carry the
# measures' polygons; the rivers run on to the edges of the ground.
RIVERS = [
    ("Boven-Rijn", [(210500, 428300), (207000, 429800), (204500, 431400), (201500, 432600), (198600, 433300)]),
    ("Waal", [(198600, 433300), (196800, 431400), (194500, 430200), (191500, 429900), (188200, 429700), (185000, 429300),
              (182000, 428900)] + km((179.0, 431.2), (175.0, 432.8), (170.5, 434.3), (165.0, 434.5), (158.0, 432.2),
                                     (153.5, 430.0), (149.5, 427.0), (145.5, 425.8), (139.0, 426.5), (133.0, 426.8),
                                     (128.0, 426.0))),
    ("Pannerdensch Kanaal", [(198600, 433300), (199100, 435500), (198600, 437800), (197300, 439800), (195800, 441400)]),
    ("Neder-Rijn", [(195800, 441400), (193500, 442300), (191000, 443200), (188500, 443400), (185500, 443000)]
     + km((182.0, 442.2), (178.5, 441.3), (174.0, 440.4), (167.6, 439.6), (162.0, 441.5), (157.0, 443.0),
          (152.0, 443.2))),
    ("IJssel", [(195800, 441400), (196300, 443000), (196600, 444800), (197200, 446500)]
     + km((200.0, 447.8), (203.5, 447.5), (206.0, 447.8), (208.0, 451.0), (208.0, 454.5), (209.0, 458.0),
          (210.0, 461.5), (208.5, 466.0), (208.8, 470.5), (207.5, 474.5), (205.5, 479.0), (204.3, 483.3),
          (203.0, 488.0), (203.5, 493.0), (201.5, 498.0), (199.0, 503.0), (195.0, 505.0), (191.0, 507.5),
          (187.0, 510.0), (184.0, 511.5))),
    ("Rijn", km((210.5, 428.3), (213.5, 427.3), (218.0, 424.5), (224.6, 419.5), (231.0, 414.0), (240.0, 408.6),
                (248.7, 401.0), (256.0, 393.5), (265.0, 386.0))),
    ("Lek", km((152.0, 443.2), (144.0, 442.6), (139.0, 444.2), (135.0, 444.0), (128.0, 442.0), (122.5, 441.0),
               (118.0, 439.2), (112.0, 437.0), (107.0, 434.5), (103.6, 432.6))),
    ("Merwede", km((128.0, 426.0), (122.0, 425.8), (116.0, 426.5), (110.0, 426.0), (106.0, 426.0))),
    ("Nieuwe Merwede", km((122.0, 425.8), (118.0, 421.0), (112.0, 417.0), (106.0, 414.0))),
    ("Noord", km((106.0, 426.0), (104.5, 429.5), (103.6, 432.6))),
    ("Nieuwe Maas", km((103.6, 432.6), (99.0, 435.0), (93.0, 436.5), (88.0, 435.0), (83.0, 434.8), (78.0, 436.0),
                       (73.0, 439.5), (67.5, 443.5), (63.0, 446.5))),
    ("Oude Maas", km((106.0, 426.0), (100.0, 427.5), (94.0, 429.5), (88.0, 430.0), (82.0, 431.0), (79.5, 433.5),
                     (78.0, 436.0))),
    ("Maas", km((175.5, 306.0), (176.2, 312.0), (176.6, 318.0), (177.2, 321.5), (179.0, 326.5), (181.5, 331.5),
                (184.0, 335.5), (186.3, 338.8), (188.0, 342.5), (190.5, 346.5), (193.0, 350.5), (195.5, 355.0),
                (198.5, 359.5), (201.5, 364.0), (204.5, 368.5), (207.5, 372.5), (209.0, 376.5), (208.2, 381.0),
                (207.5, 385.0), (206.6, 387.0), (204.5, 392.0), (203.0, 397.0), (199.5, 401.5), (194.5, 406.5),
                (191.5, 411.0), (189.5, 415.5), (185.5, 418.5), (180.0, 419.3), (176.0, 421.0), (172.5, 423.8),
                (167.5, 423.5), (163.0, 425.5), (158.2, 425.0), (153.0, 422.5), (148.0, 420.8), (143.5, 419.0),
                (138.5, 416.5))),
    ("Afgedamde Maas", km((137.5, 416.8), (134.5, 419.5), (131.0, 422.5), (128.5, 425.7))),
    ("Bergsche Maas", km((138.5, 416.5), (132.0, 414.5), (125.0, 413.5), (119.0, 413.0))),
    ("Amer", km((119.0, 413.0), (112.0, 413.5), (106.0, 413.0), (102.0, 413.0))),
    ("Hollands Diep", km((102.0, 413.0), (95.0, 414.0), (88.0, 415.5))),
    ("Haringvliet", km((88.0, 415.5), (80.0, 419.0), (72.0, 423.5), (66.0, 427.0), (60.0, 429.0))),
    ("Volkerak", km((88.0, 415.5), (80.0, 410.0), (74.0, 404.0), (68.0, 398.0), (60.0, 394.0))),
    ("Maas-Waalkanaal", km((183.5, 430.0), (183.0, 425.5), (185.5, 421.5), (186.0, 418.6))),
    ("Amsterdam-Rijnkanaal", km((157.5, 432.5), (155.0, 437.0), (152.0, 443.2), (146.0, 448.5), (138.5, 453.5),
                                (133.0, 460.0), (129.5, 467.0), (127.0, 475.0), (124.5, 482.0), (122.5, 486.5))),
    ("Noordzeekanaal", km((122.5, 486.5), (116.0, 490.0), (110.0, 493.0), (102.5, 497.0), (98.0, 498.5))),
]

# Half width of the water and width of the floodplain by river (metres); the
# rest take the default.
RIVER_WIDTHS = {"Waal": (170, 1100), "Boven-Rijn": (170, 1100), "Rijn": (170, 700), "Merwede": (220, 500),
                "Nieuwe Merwede": (250, 700), "Noord": (150, 0), "Nieuwe Maas": (260, 0), "Oude Maas": (180, 200),
                "Maas": (110, 600), "Bergsche Maas": (150, 400), "Amer": (450, 300), "Hollands Diep": (1100, 300),
                "Haringvliet": (1200, 300), "Volkerak": (900, 0), "Afgedamde Maas": (90, 300),
                "Maas-Waalkanaal": (60, 0), "Amsterdam-Rijnkanaal": (60, 0), "Noordzeekanaal": (120, 0)}
DEFAULT_WIDTH = (140, 800)

# The North Sea west of the coast, and the lakes (rings in kilometres).
COAST = [(60.0, 430.0), (63.5, 437.0), (62.5, 441.0), (67.0, 445.5), (72.5, 450.5), (78.0, 457.5), (83.0, 464.0),
         (88.0, 471.0), (93.0, 478.5), (97.0, 487.0), (100.5, 496.5), (103.5, 508.0), (105.5, 520.0), (107.0, 537.0)]
WATERS = [
    COAST + [(60.0, 537.0)],
    # Markermeer, IJsselmeer, Ketelmeer
    [(126.0, 488.5), (131.0, 487.5), (135.0, 488.0), (140.0, 489.0), (146.0, 491.5), (152.0, 495.0), (157.0, 499.0),
     (160.5, 504.0), (155.0, 511.0), (149.5, 518.0), (146.0, 522.0), (140.5, 519.0), (135.5, 515.0), (132.0, 510.0),
     (130.0, 504.0), (130.5, 499.0), (129.0, 494.0), (127.0, 491.0)],
    [(160.5, 504.0), (165.0, 509.0), (171.0, 512.5), (177.0, 514.5), (173.0, 518.0), (168.0, 521.5), (166.0, 527.0),
     (164.0, 537.0), (140.0, 537.0), (146.0, 522.0), (149.5, 518.0), (155.0, 511.0)],
    [(177.0, 514.5), (180.5, 510.5), (184.0, 510.5), (186.5, 512.0), (184.0, 514.5), (180.0, 515.5)],
]
# The border lakes between the old land and Flevoland, as a broad line.
RANDMEREN = km((144.0, 483.0), (150.0, 481.5), (155.0, 479.5), (160.0, 478.0), (165.0, 480.5), (169.5, 484.0),
               (175.0, 488.0), (180.5, 491.5), (185.0, 495.0), (187.5, 499.0), (188.5, 504.0), (185.5, 510.5))
# Woods and heath on the high ground: the Veluwe, the Utrechtse Heuvelrug and
# the moraine east of Nijmegen.
WOODS = [
    [(177.0, 446.0), (183.0, 447.0), (189.0, 447.5), (196.0, 449.0), (201.0, 452.0), (203.5, 457.0), (202.0, 463.0),
     (199.0, 468.0), (198.0, 474.0), (199.5, 481.0), (199.0, 488.0), (197.0, 494.0), (191.0, 496.0), (185.0, 492.5),
     (177.0, 487.5), (171.0, 482.0), (167.5, 476.0), (166.0, 468.0), (167.5, 459.0), (171.0, 452.0)],
    [(170.0, 442.5), (166.5, 444.5), (160.0, 447.0), (153.0, 450.5), (146.0, 455.0), (141.0, 460.0), (138.5, 467.0),
     (141.0, 471.5), (145.0, 467.0), (150.0, 461.0), (156.0, 456.0), (162.0, 451.5), (168.0, 447.0), (171.5, 444.0)],
    [(188.5, 426.5), (193.5, 425.5), (199.0, 423.0), (204.0, 419.0), (203.0, 413.0), (197.0, 412.0), (192.0, 415.0),
     (188.5, 420.5)],
]
# The border with Germany, north to south along the east, down to the south
# of Limburg; Germany lies east of it.
BORDER = [(265.0, 470.0), (262.0, 465.0), (258.0, 458.0), (252.0, 452.0), (250.0, 446.5), (246.0, 443.0),
          (241.0, 440.0), (236.0, 437.5), (231.0, 436.0), (226.0, 434.5), (221.0, 433.0), (216.0, 433.5),
          (212.5, 434.5), (211.0, 431.0), (211.2, 428.8), (210.0, 427.0), (208.5, 427.3), (204.5, 428.0),
          (200.5, 428.0), (197.5, 425.0), (196.0, 420.0), (197.5, 414.0), (199.5, 408.0), (203.0, 402.0),
          (207.5, 395.0), (212.0, 385.0), (211.0, 378.0), (208.5, 371.0), (205.5, 364.0), (203.0, 357.0),
          (200.5, 350.0), (198.0, 343.0), (200.0, 335.0), (202.0, 327.0), (201.0, 318.0), (197.0, 310.0),
          (194.0, 305.0)]
# Belgium, west of the Meuse where it is the border (the Grensmaas) and
# south of the Kempen.
BELGIUM = [(60.0, 305.0), (60.0, 368.0), (75.0, 372.0), (95.0, 375.0), (112.0, 372.0), (125.0, 377.0), (138.0, 373.0),
           (150.0, 367.0), (162.0, 362.0), (172.0, 356.0), (182.0, 351.0), (190.3, 346.8), (187.8, 342.7),
           (186.1, 339.0), (183.8, 335.7), (181.3, 331.7), (178.8, 326.7), (177.0, 321.7), (175.5, 316.0),
           (174.5, 305.0)]

# (code, name, point, radius of the town on the background in metres)
PLACES = [
    ("LOB", "Lobith", (206600, 431300), 0),
    ("NIJ", "Nijmegen", (187800, 428400), 2800),
    ("ARN", "Arnhem", (190500, 444300), 2800),
    ("MIL", "Millingen", (198400, 428700), 0),
    ("PAN", "Pannerden", (200300, 434300), 0),
    ("WES", "Westervoort", (197000, 442000), 0),
    ("EMM", "Emmerich", (214100, 426800), 1500),
    ("KLE", "Kleve", (206900, 422600), 1800),
    ("TIE", "Tiel", (158200, 433600), 1400),
    ("ZAL", "Zaltbommel", (145500, 424800), 900),
    ("GOR", "Gorinchem", (126600, 427200), 1200),
    ("DOR", "Dordrecht", (105500, 424300), 2200),
    ("ROT", "Rotterdam", (92600, 437300), 4500),
    ("DHA", "Den Haag", (80500, 455200), 4000),
    ("AMS", "Amsterdam", (121100, 487400), 4500),
    ("UTR", "Utrecht", (136700, 455800), 3200),
    ("AME", "Amersfoort", (155000, 463100), 2200),
    ("WAG", "Wageningen", (174100, 441900), 1100),
    ("WBD", "Wijk bij Duurstede", (152300, 444200), 700),
    ("CUL", "Culemborg", (143900, 441300), 900),
    ("SCH", "Schoonhoven", (118100, 440300), 700),
    ("EDE", "Ede", (174100, 450200), 1800),
    ("APE", "Apeldoorn", (194800, 469400), 2600),
    ("DOE", "Doesburg", (206500, 448300), 600),
    ("ZUT", "Zutphen", (210900, 461600), 1400),
    ("DEV", "Deventer", (208300, 474400), 2000),
    ("ZWO", "Zwolle", (202700, 502400), 2400),
    ("KAM", "Kampen", (190600, 508200), 1000),
    ("HAR", "Harderwijk", (171400, 483900), 1100),
    ("LEL", "Lelystad", (162500, 502000), 1800),
    ("ALM", "Almere", (143300, 486000), 2500),
    ("DBO", "'s-Hertogenbosch", (149200, 411200), 2400),
    ("GRA", "Grave", (179200, 418500), 600),
    ("CUY", "Cuijk", (189000, 415600), 900),
    ("HEU", "Heusden", (137800, 415300), 500),
    ("LIT", "Lith", (159200, 424300), 500),
    ("VEN", "Venlo", (210500, 376300), 1800),
    ("ROE", "Roermond", (196900, 355300), 1500),
    ("MAA", "Maastricht", (176300, 318200), 2500),
    ("WIN", "Winterswijk", (245900, 446600), 1200),
]


HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE_SQL = os.path.join(HERE, "..", "database", "reference.sql")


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


def sql_value(text):
    """A field's value: None for NULL, a text, or a number."""
    text = text.strip()
    if text.upper() == "NULL":
        return None
    if text.startswith("'"):
        return text[1:-1].replace("''", "'")
    return float(text)


def sql_rows(table, path=REFERENCE_SQL):
    """The rows of the "INSERT INTO <table> VALUES" blocks, as lists of values."""
    rows, current = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("INSERT INTO"):
                m = re.match(r"INSERT INTO \"?(\w+)", line)
                current = m.group(1) if m else None
            elif current == table and line.startswith("  ("):
                rows.append([sql_value(line[a:b]) for a, b in sql_fields(line)])
    return rows


def read_measures():
    """The measures of the reference data: code, name, branch, kilometres,
    side and type."""
    return [{"code": r[0], "name": r[1], "river": int(r[2]), "begin": r[3], "end": r[4], "side": r[6], "type": int(r[8])}
            for r in sql_rows("Projects")]


# The branches of the reference data along the axes above: (axis, first and
# last kilometre, kilometres of places along it). Kilometres between two of
# them are spread evenly over the axis between them.
AXES = dict(RIVERS)
_MERWEDE_SPLIT = AXES["Merwede"].index((122000, 425800))
AXES["Boven-Merwede"] = AXES["Merwede"][:_MERWEDE_SPLIT + 1]
AXES["Beneden-Merwede"] = AXES["Merwede"][_MERWEDE_SPLIT:]
BRANCHES = {
    0: ("Boven-Rijn", 857.5, 867.0, [(862.0, "LOB")]),
    1: ("Pannerdensch Kanaal", 867.0, 878.5, []),
    2: ("Waal", 867.0, 952.0, [(884.0, "NIJ"), (913.0, "TIE")]),
    3: ("IJssel", 878.5, 995.0, [(928.0, "ZUT"), (945.0, "DEV")]),
    4: ("Neder-Rijn", 878.5, 946.0, [(882.0, "ARN"), (902.0, "WAG")]),
    5: ("Boven-Merwede", 952.0, 962.0, [(955.0, "GOR")]),
    6: ("Lek", 946.0, 989.0, []),
    7: ("Beneden-Merwede", 962.0, 977.0, []),
    8: ("Maas", 15.0, 230.0, [(12.0, "MAA"), (80.0, "ROE"), (107.0, "VEN"), (175.0, "GRA"), (200.0, "LIT"),
                              (227.0, "HEU")]),
    13: ("Nieuwe Merwede", 962.0, 980.0, []),
    14: ("Amer", 240.0, 252.0, []),
}
# Widths of a branch's axis (the Merwede's halves take the Merwede's).
WIDTH_OF_AXIS = {"Boven-Merwede": "Merwede", "Beneden-Merwede": "Merwede"}


def chainages(pts):
    out, total = [0.0], 0.0
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        total += math.hypot(bx - ax, by - ay)
        out.append(total)
    return out


def chainage_of(pts, point):
    """The distance along the line to the point of it nearest the point."""
    along = chainages(pts)
    best = None
    for k, ((ax, ay), (bx, by)) in enumerate(zip(pts, pts[1:])):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((point[0] - ax) * dx + (point[1] - ay) * dy) / (dx * dx + dy * dy)))
        d = math.hypot(point[0] - (ax + t * dx), point[1] - (ay + t * dy))
        if best is None or d < best[0]:
            best = (d, along[k] + t * math.hypot(dx, dy))
    return best[1]


def km_chainage(river_id, km_value):
    """Where a kilometre of a branch lies along its axis (metres from its
    start), between the kilometres known along it."""
    axis, first, last, anchors = BRANCHES[river_id]
    pts = AXES[axis]
    length = chainages(pts)[-1]
    places = {code: point for code, _, point, _ in PLACES}
    known = [(k, chainage_of(pts, places[code])) for k, code in anchors]
    # The axis's ends are the branch's ends unless a place lies beyond them
    # (or at its very end: the kilometres run on past it).
    if not any(k <= first or c <= 0.0 for k, c in known):
        known.append((first, 0.0))
    if not any(k >= last or c >= length for k, c in known):
        known.append((last, length))
    known.sort()
    assert all(b[1] > a[1] for a, b in zip(known, known[1:])), axis
    k = 0
    while k < len(known) - 2 and km_value > known[k + 1][0]:
        k += 1
    (k0, c0), (k1, c1) = known[k], known[k + 1]
    return max(0.0, min(length, c0 + (km_value - k0) * (c1 - c0) / (k1 - k0)))


def sub_line(pts, c0, c1):
    """The part of the line from one distance along it to another."""
    along = chainages(pts)

    def at(c):
        for k in range(len(pts) - 1):
            if along[k + 1] >= c or k == len(pts) - 2:
                t = (c - along[k]) / (along[k + 1] - along[k])
                return (pts[k][0] + t * (pts[k + 1][0] - pts[k][0]), pts[k][1] + t * (pts[k + 1][1] - pts[k][1]))
    return [at(c0)] + [p for p, c in zip(pts, along) if c0 < c < c1] + [at(c1)]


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


# Where a measure lies across its river, by its type: in the bed (groynes,
# summer bed, obstacles in the river, the bifurcation's partitions), in the
# floodplain (side channels, lowered floodplains, high-water channels and
# obstacles on one bank), at the dike (dike relocations) or behind it
# (retention). Type 99 is a study, not a measure: it has no area.
def zone_of(measure):
    t = measure["type"]
    if t in (4, 6, 20) or (t == 5 and measure["side"] == "B"):
        return "bed"
    if t == 3:
        return "dike"
    if t in (15, 17):
        return "retention"
    return "floodplain"


def zone_offsets(river_id, zone):
    """The zone's distances from the axis (metres), inner and outer."""
    axis = BRANCHES[river_id][0]
    water, plain = RIVER_WIDTHS.get(WIDTH_OF_AXIS.get(axis, axis), DEFAULT_WIDTH)
    plain = max(plain, water + 900)
    return {"bed": (0, water), "floodplain": (water + 80, plain - 250), "dike": (plain - 200, plain + 500),
            "retention": (plain + 700, plain + 2200)}[zone]


def band(river_id, begin, end, side, inner, outer):
    """The area between two distances from the axis on a side (L left, R
    right looking downstream, B both), from one kilometre to another, as a
    ring of whole metres."""
    pts = AXES[BRANCHES[river_id][0]]
    c0, c1 = sorted((km_chainage(river_id, begin), km_chainage(river_id, end)))
    if c1 - c0 < 300:  # a structure: at least 300 m long
        c0, c1 = max(0.0, (c0 + c1) / 2 - 150), (c0 + c1) / 2 + 150
    centre = sub_line(pts, c0, c1)
    if side == "L":
        near, far = offset_line(centre, inner), offset_line(centre, outer)
    elif side == "R":
        near, far = offset_line(centre, -inner), offset_line(centre, -outer)
    else:
        near, far = offset_line(centre, outer), offset_line(centre, -outer)
    return [(int(round(x)), int(round(y))) for x, y in near + far[::-1]]


# The clickable map's polygons, in the order of their identifiers: the first
# seven as they were, one of them holding two measures that lie side by side
# on the same bank; then one for every other measure, by code.
FIRST_POLYGONS = [["BR_UV_01"], ["BR_OB_01"], ["PK_NG_01"], ["PK_DV_01"], ["WL_NG_01", "WL_NG_02"], ["WL_DV_01"],
                  ["NR_UV_01"]]
POLYGON_NAMES = {"WL_NG_01#WL_NG_02": "Nevengeulen Millingen en Ooij"}


def measure_areas():
    """The polygons (codes, name, ring, zone) and every measure's own ring.
    Polygons in the same zone on the same bank of a branch whose kilometres
    overlap lie side by side in lanes across the zone."""
    measures = {m["code"]: m for m in read_measures() if m["type"] != 99}
    groups = FIRST_POLYGONS + [[c] for c in sorted(measures) if not any(c in g for g in FIRST_POLYGONS)]
    polygons = []
    for codes in groups:
        ms = [measures[c] for c in codes]
        key = {(m["river"], zone_of(m), m["side"]) for m in ms}
        assert len(key) == 1, codes
        river_id, zone, side = key.pop()
        polygons.append({"codes": codes, "river": river_id, "zone": zone, "side": side,
                         "begin": min(min(m["begin"], m["end"]) for m in ms),
                         "end": max(max(m["begin"], m["end"]) for m in ms)})
    lanes = {}
    for p in sorted(polygons, key=lambda p: p["begin"]):
        ends = lanes.setdefault((p["river"], p["zone"], p["side"]), [])
        lane = next((k for k, e in enumerate(ends) if e <= p["begin"]), len(ends))
        if lane == len(ends):
            ends.append(0)
        ends[lane] = p["end"]
        p["lane"] = lane
    rings, out = {}, []
    for p in polygons:
        count = len(lanes[(p["river"], p["zone"], p["side"])])
        inner, outer = zone_offsets(p["river"], p["zone"])
        step = (outer - inner) / count
        near, far = inner + p["lane"] * step, inner + (p["lane"] + 1) * step
        if count > 1:
            near, far = near + 40, far - 40  # a strip between the lanes
        for c in p["codes"]:
            m = measures[c]
            rings[c] = band(p["river"], m["begin"], m["end"], p["side"], near, far)
        joined = "#".join(p["codes"])
        out.append((joined, POLYGON_NAMES.get(joined, measures[p["codes"][0]]["name"]),
                    band(p["river"], p["begin"], p["end"], p["side"], near, far), p["zone"]))
    return out, rings


# (codes joined by "#", name, ring, zone) of every polygon, and the ring of
# every measure by code.
POLYGONS, MEASURE_RINGS = measure_areas()
# (codes, name, ring): the polygons as the map's project layer holds them.
PROJECTS = [(codes, name, ring) for codes, name, ring, _ in POLYGONS]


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
    write("Plaatsen", [feature({"CODE": c, "NAAM": n}, {"type": "Point", "coordinates": p}) for c, n, p, _ in PLACES])


# The background's classes and their colours (RGB).
POLDER, ABROAD, WOOD, TOWN, FLOODPLAIN, WATER = range(6)
PALETTE = [(243, 239, 226), (229, 227, 223), (205, 222, 182), (222, 214, 206), (214, 232, 196), (170, 205, 235)]


class Ground:
    """The background as a grid of classes, row 0 at the top."""

    def __init__(self, x0, y0, x1, y1, cell):
        self.x0, self.y0, self.x1, self.y1, self.cell = x0, y0, x1, y1, cell
        self.cols, self.rows = int((x1 - x0) / cell), int((y1 - y0) / cell)
        self.cls = bytearray(self.cols * self.rows)

    def centre(self, c, r):
        return self.x0 + (c + 0.5) * self.cell, self.y1 - (r + 0.5) * self.cell

    def fill_polygon(self, ring, value, only=None):
        """Even-odd scanline fill of the cells whose centres lie inside."""
        pts = [(x * 1000, y * 1000) for x, y in ring]
        for r in range(self.rows):
            y = self.y1 - (r + 0.5) * self.cell
            xs = sorted(ax + (bx - ax) * (y - ay) / (by - ay)
                        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]) if (ay > y) != (by > y))
            for xa, xb in zip(xs[0::2], xs[1::2]):
                ca = max(0, int(math.ceil((xa - self.x0) / self.cell - 0.5)))
                cb = min(self.cols - 1, int(math.floor((xb - self.x0) / self.cell - 0.5)))
                for c in range(ca, cb + 1):
                    k = r * self.cols + c
                    if only is None or self.cls[k] in only:
                        self.cls[k] = value

    def along(self, pts, reach, value, keep=()):
        """The cells within reach of a line (metres)."""
        if reach <= 0:
            return
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            c0 = max(0, int((min(ax, bx) - reach - self.x0) / self.cell))
            c1 = min(self.cols - 1, int((max(ax, bx) + reach - self.x0) / self.cell))
            r0 = max(0, int((self.y1 - max(ay, by) - reach) / self.cell))
            r1 = min(self.rows - 1, int((self.y1 - min(ay, by) + reach) / self.cell))
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    x, y = self.centre(c, r)
                    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
                    if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) >= reach:
                        continue
                    k = r * self.cols + c
                    if self.cls[k] not in keep:
                        self.cls[k] = value

    def disc(self, centre, radius, value, keep=()):
        self.along([centre, (centre[0] + 1, centre[1])], radius, value, keep)


def paint_ground(ground):
    ground.fill_polygon([p for p in BORDER] + [(265.0, AREA[1] / 1000)], ABROAD)
    ground.fill_polygon(BELGIUM, ABROAD)
    for ring in WOODS:
        ground.fill_polygon(ring, WOOD)
    for _, _, point, radius in PLACES:
        ground.disc(point, radius, TOWN)
    for name, pts in RIVERS:
        ground.along(pts, RIVER_WIDTHS.get(name, DEFAULT_WIDTH)[1], FLOODPLAIN, keep=(TOWN,))
    # The measures lie in the floodplains; retention areas are polders.
    for _, _, ring, zone in POLYGONS:
        if zone != "retention":
            ground.fill_polygon([(x / 1000, y / 1000) for x, y in ring], FLOODPLAIN)
    for name, pts in RIVERS:
        ground.along(pts, RIVER_WIDTHS.get(name, DEFAULT_WIDTH)[0], WATER)
    ground.along(RANDMEREN, 600, WATER)
    for ring in WATERS:
        ground.fill_polygon(ring, WATER)


def rle8_rows(ground):
    """The rows bottom-up, run-length coded (BI_RLE8), with the end mark."""
    data = bytearray()
    for r in range(ground.rows - 1, -1, -1):
        row = ground.cls[r * ground.cols:(r + 1) * ground.cols]
        c = 0
        while c < len(row):
            n = 1
            while c + n < len(row) and n < 255 and row[c + n] == row[c]:
                n += 1
            data += bytes((n, row[c]))
            c += n
        data += b"\x00\x00"
    return bytes(data[:-2]) + b"\x00\x01"


def background(name, x0, y0, x1, y1, cell):
    """An 8-bit BMP with a palette, run-length coded; the world file places it
    (pixel centres)."""
    ground = Ground(x0, y0, x1, y1, cell)
    paint_ground(ground)
    pixels = rle8_rows(ground)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, ground.cols, ground.rows, 1, 8, 1, len(pixels), 3780, 3780, len(PALETTE),
                       len(PALETTE))
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(name + ".bmp", "wb") as f:
        f.write(header + info + palette + pixels)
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


# The overview map: the background and the rivers only, without legend boxes,
# over the whole ground.
OVERVIEW = ("[Map]\nVersion=ovnMap 2.5.311\nWindow=0,0,3000,2000,0\nZoomExtent=%d,%d,%d,%d\n" % AREA
            + "BorderStyle=0\nTransparent=-1\nText=Vivorived overzicht\nForeColor=0\nBackColor=FFFFFF\nFontName=Arial\n"
            "FontSize=8\nFontBold=0\nFontItalic=0\nFontUnderLine=0\nFontStrikethru=0\nUnitMeter=1\nDataThematic=0\n\n"
            + layer_section(1, "Achtergrond.bmp", "Achtergrond") + "\n"
            + layer_section(2, "Rivieren.shp", "Rivieren", "LineStyle=0\nLineColor=C08000\nLineWidth=-1\nFillStyle=1\n"
                            "FillColor=FFFFFF\n"))


def set_zoom_extent(document, extent):
    """The map document's zoom extent; the rest of it as it is."""
    with open(document, encoding="cp1252", newline="") as f:
        text = f.read()
    text = re.sub(r"(?m)^ZoomExtent=[^\r\n]*", "ZoomExtent=%d,%d,%d,%d" % extent, text, count=1)
    with open(document, "w", encoding="cp1252", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    write_shapes()
    background("Achtergrond", *AREA, 100)
    xs = [x for _, _, ring in PROJECTS for x, _ in ring]
    ys = [y for _, _, ring in PROJECTS for _, y in ring]
    write_mvl4("Projects.mpl", [(str(i + 1), c, ring + [ring[0]]) for i, (c, n, ring) in enumerate(PROJECTS)],
               (min(xs), min(ys), max(xs), max(ys)), "Maatregelen")
    with open("Vivorived.overview", "w", newline="\r\n", encoding="cp1252") as f:
        f.write(OVERVIEW)
    set_zoom_extent("Vivorived.map", OPENING_VIEW)
