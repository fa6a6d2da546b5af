#!/usr/bin/env python3
"""Writes the demo grid Waterdiepte.asc beside the demo map: the water depth
in metres at the design discharge (16,000 m3/s at Lobith) over the Rhine
branches around the Pannerdensche Kop, from Nijmegen and Arnhem to the
German border (x 182-212 km, y 425-447 km, Amersfoort / RD New), in cells of
100 m, as an ASCII grid with no data off the water.

The geography is the demo map's (make_demo_map.py): the cells the background
picture paints as river are the summer bed (8 to 9.5 m deep, deepest on the
axis), its floodplains are flooded from 3.5 m at the bank to less than a
metre at the dike, with a gentle undulation of old channels, and 1.5 m more
where a measure lowers the floodplain or digs a side channel. Towns, high
ground and the polders behind the dikes stay dry (no data).

The demo map document does not name the grid: a user adds it as a layer
through the map settings (filter Grid). Run it from any folder after
changing the geography; the grid is kept in the repository."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, path):
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, path))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# The demo map's geography and the picture windows' geometry helpers.
geo = load("geo", "make_demo_map.py")
media = load("media", os.path.join("..", "media", "make_demo_media.py"))

# The grid's ground (metres) and cell size.
X0, Y0, X1, Y1, CELL = 182000, 425000, 212000, 447000, 100
NODATA = -1


def nearest_axes(ground):
    """Per cell the distance (metres) to the nearest river axis within its
    floodplain's reach, and that river's (half width of the water, reach of
    the floodplain); None where no river reaches."""
    nearest = [None] * (ground.cols * ground.rows)
    for name, pts in geo.RIVERS:
        water, reach = geo.RIVER_WIDTHS.get(name, geo.DEFAULT_WIDTH)
        reach = max(reach, water)
        for a, b in zip(pts, pts[1:]):
            # Only the cells in the segment's box widened by the reach.
            c0 = max(0, int((min(a[0], b[0]) - reach - ground.x0) / ground.cell))
            c1 = min(ground.cols - 1, int((max(a[0], b[0]) + reach - ground.x0) / ground.cell))
            r0 = max(0, int((ground.y1 - max(a[1], b[1]) - reach) / ground.cell))
            r1 = min(ground.rows - 1, int((ground.y1 - min(a[1], b[1]) + reach) / ground.cell))
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    d = media.segment_distance(*ground.centre(c, r), *a, *b)
                    k = r * ground.cols + c
                    if d < reach and (nearest[k] is None or d < nearest[k][0]):
                        nearest[k] = (d, water, reach)
    return nearest


def depth(ground, nearest, c, r):
    """The water depth of a cell (metres), or None where it stays dry."""
    k = r * ground.cols + c
    cls = ground.cls[k]
    if cls not in (geo.WATER, geo.FLOODPLAIN):
        return None
    x, y = ground.centre(c, r)
    # A cell no axis reaches (the floodplain around a measure) counts as at
    # the edge of its water or floodplain.
    d, water, reach = nearest[k] or (1.0, 0.0, 0.0)
    if cls == geo.WATER:
        share = min(1.0, d / water) if water else 1.0
        return 8.0 + 1.5 * (1.0 - share * share)
    t = max(0.0, min(1.0, (d - water) / (reach - water))) if reach > water else 1.0
    value = 3.5 - 2.7 * t + 0.3 * math.sin(x / 700.0) * math.cos(y / 900.0)
    if any(media.inside(x, y, ring) for _, _, ring in geo.PROJECTS):
        value += 1.5
    return max(0.1, value)


def write_grid(name):
    ground = geo.Ground(X0, Y0, X1, Y1, CELL)
    geo.paint_ground(ground)
    nearest = nearest_axes(ground)
    lines = ["ncols %d" % ground.cols, "nrows %d" % ground.rows, "xllcorner %d" % X0, "yllcorner %d" % Y0,
             "cellsize %d" % CELL, "NODATA_value %d" % NODATA]
    for r in range(ground.rows):
        row = (depth(ground, nearest, c, r) for c in range(ground.cols))
        lines.append(" ".join(str(NODATA) if v is None else "%.1f" % v for v in row))
    with open(name, "w", newline="\r\n", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_grid(os.path.join(HERE, "Waterdiepte.asc"))
