#!/usr/bin/env python3
"""Writes the importer tests' fixture files into tests/data/.

Shape files and the MIF/MID pair are made by GDAL's ogr2ogr from small
GeoJSON sources written here; the DXF, E00 and tab-delimited MIF files are
written by hand (GDAL cannot write those forms) and checked by the tests
with ogrinfo. Run it again after changing a source; the tests read the
committed files.
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")


def feature(props, geometry):
    return {"type": "Feature", "properties": props, "geometry": geometry}


def write_geojson(path, features):
    with open(path, "w") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f)


def ogr2ogr(*args):
    subprocess.run(["ogr2ogr", *args], check=True)


def shapes(folder):
    src = os.path.join(folder, "src")
    os.makedirs(src, exist_ok=True)
    pts = [feature({"ID": 11, "NAME": "Lobith"}, {"type": "Point", "coordinates": [6.1, 51.86]}),
           feature({"ID": 12, "NAME": "Pannerden"}, {"type": "Point", "coordinates": [6.05, 51.89]}),
           feature({"ID": 13, "NAME": "Nijmegen"}, {"type": "Point", "coordinates": [5.86, 51.84]})]
    mpts = [feature({"ID": 21, "NAME": "Kribben"}, {"type": "MultiPoint", "coordinates": [[1, 1], [2, 2], [3, 1], [4, 2]]}),
            feature({"ID": 22, "NAME": "Boei"}, {"type": "MultiPoint", "coordinates": [[9, 9]]})]
    lines = [feature({"ID": 31, "NAME": "Waal"}, {"type": "MultiLineString", "coordinates": [
                 [[0, 0], [1, 1], [2, 0]], [[5, 5], [6, 6]], [[8, 8], [9, 9], [10, 8], [11, 9]]]}),
             feature({"ID": 32, "NAME": "Geen"}, None),
             feature({"ID": 33, "NAME": "Lek"}, {"type": "LineString", "coordinates": [[20, 20], [21, 22], [23, 21]]})]
    polys = [feature({"ID": 41, "CODE": "b"}, {"type": "Polygon", "coordinates": [
                 [[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]], [[2, 2], [4, 2], [3, 4], [2, 2]]]}),
             feature({"ID": 0, "CODE": "A"}, None),
             feature({"ID": 43, "CODE": "a"}, {"type": "Polygon", "coordinates": [
                 [[20, 20], [20, 25], [25, 25], [25, 20], [20, 20]]]})]
    legend = [feature({"NUM": i + 1.5, "CODE": c}, {"type": "Point", "coordinates": [i, i]})
              for i, c in enumerate(["b", "A", "a", "b"])]
    for name, feats, nlt in [("points", pts, "POINT"), ("multipoints", mpts, "MULTIPOINT"),
                             ("lines", lines, "MULTILINESTRING"), ("polygons", polys, "POLYGON"),
                             ("legend", legend, "POINT")]:
        write_geojson(os.path.join(src, name + ".geojson"), feats)
        ogr2ogr("-f", "ESRI Shapefile", "-nlt", nlt, os.path.join(folder, name + ".shp"),
                os.path.join(src, name + ".geojson"))
    # The Z types (11, 13, 15, 18): the same shapes with heights.
    for name, nlt in [("points", "POINTZ"), ("multipoints", "MULTIPOINTZ"), ("lines", "MULTILINESTRINGZ"),
                      ("polygons", "POLYGONZ")]:
        ogr2ogr("-f", "ESRI Shapefile", "-nlt", nlt, "-dim", "XYZ", os.path.join(folder, name + "z.shp"),
                os.path.join(src, name + ".geojson"))
    for f in os.listdir(src):
        os.remove(os.path.join(src, f))
    os.rmdir(src)
    for f in os.listdir(folder):
        if f.endswith(".prj") or f.endswith(".cpg"):
            os.remove(os.path.join(folder, f))


def mif(folder):
    src = os.path.join(folder, "objects.geojson")
    write_geojson(src, [
        feature({"ID": 10, "NAME": "Dijk"}, {"type": "MultiLineString", "coordinates": [
            [[0, 0], [1, 1], [2, 0]], [[5, 5], [6, 6]]]}),
        feature({"ID": 11, "NAME": "Kade"}, {"type": "LineString", "coordinates": [[20, 20], [21, 22]]}),
        feature({"ID": 12, "NAME": "Leeg"}, None),
        feature({"ID": 13, "NAME": "Punt"}, {"type": "Point", "coordinates": [3.5, 7]}),
        feature({"ID": 14, "NAME": "Vlak"}, {"type": "Polygon", "coordinates": [
            [[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]], [[2, 2], [4, 2], [3, 4], [2, 2]]]}),
        feature({"ID": 15, "NAME": "Sloot"}, {"type": "LineString", "coordinates": [[30, 30], [31, 32], [33, 31]]}),
    ])
    ogr2ogr("-f", "MapInfo File", "-dsco", "FORMAT=MIF", os.path.join(folder, "objects.mif"), src)
    os.remove(src)
    # MapInfo's own converters write tab-delimited files without a
    # Delimiter line.
    with open(os.path.join(folder, "tabbed.mif"), "w", newline="") as f:
        f.write("Version 300\r\nCharset \"WindowsLatin1\"\r\nColumns 1\r\n  ID Integer\r\nData\r\n\r\nPoint 1 2\r\n")
    with open(os.path.join(folder, "tabbed.mid"), "w", newline="") as f:
        f.write("1\r\n")


def dxf(folder):
    def pairs(*p):
        return ["%3d\r\n%s\r\n" % (p[i], p[i + 1]) for i in range(0, len(p), 2)]
    out = []
    out += pairs(0, "SECTION", 2, "HEADER", 9, "$ACADVER", 1, "AC1009", 0, "ENDSEC")
    out += pairs(0, "SECTION", 2, "ENTITIES")
    out += pairs(0, "POINT", 8, "Roads", 10, "5.0", 20, "7.5", 30, "0.0")
    out += pairs(0, "LINE", 8, "Roads", 10, "0.0", 20, "0.0", 30, "0.0", 11, "10.0", 21, "5.0", 31, "0.0")
    out += pairs(0, "LINE", 8, "Roads", 10, "1.0", 20, "1.0", 30, "0.0")
    out += pairs(0, "LWPOLYLINE", 8, "Parcels", 90, 3, 70, 1, 10, "0.0", 20, "0.0", 10, "4.0", 20, "0.0", 10, "4.0", 20, "3.0")
    out += pairs(0, "LWPOLYLINE", 8, "Parcels", 90, 3, 70, 129, 10, "0.0", 20, "0.0", 10, "4.0", 20, "0.0", 10, "4.0", 20, "3.0")
    out += pairs(0, "POLYLINE", 8, "Water", 66, 1, 70, 0, 10, "0.0", 20, "0.0", 30, "0.0")
    out += pairs(0, "VERTEX", 8, "Water", 10, "1.0", 20, "1.0", 30, "0.0")
    out += pairs(0, "VERTEX", 8, "Water", 10, "2.0", 20, "3.0", 30, "0.0")
    out += pairs(0, "VERTEX", 8, "Water", 10, "3.0", 20, "2.0", 30, "0.0")
    out += pairs(0, "SEQEND", 8, "Water")
    out += pairs(0, "TEXT", 8, "Names", 10, "6.0", 20, "8.0", 30, "0.0", 40, "2.5", 1, "Lobith")
    out += pairs(0, "MTEXT", 8, "Names", 10, "7.0", 20, "9.0", 30, "0.0", 40, "2.5", 1, "Pannerden")
    out += pairs(0, "SOLID", 8, "Fill", 10, "0.0", 20, "0.0", 30, "0.0", 11, "2.0", 21, "0.0", 31, "0.0",
                 12, "0.0", 22, "2.0", 32, "0.0", 13, "2.0", 23, "2.0", 33, "0.0")
    out += pairs(0, "ARC", 8, "Curves", 10, "0.0", 20, "0.0", 30, "0.0", 40, "1.0", 50, "0.0", 51, "90.0")
    out += pairs(0, "INSERT", 8, "Blocks", 2, "B1", 10, "0.0", 20, "0.0")
    out += pairs(0, "INSERT", 8, "Blocks", 2, "B1", 10, "1.0", 20, "1.0")
    out += pairs(0, "CIRCLE", 8, "Curves", 10, "0.0", 20, "0.0", 40, "2.0")
    out += pairs(0, "SPLINE", 8, "Curves", 70, 8, 71, 3, 72, 8, 73, 4,
                 40, "0", 40, "0", 40, "0", 40, "0", 40, "1", 40, "1", 40, "1", 40, "1",
                 10, "0", 20, "0", 10, "1", 20, "2", 10, "2", 20, "2", 10, "3", 20, "0")
    out += pairs(0, "3DFACE", 8, "Faces", 10, "0", 20, "0", 30, "0", 11, "1", 21, "0", 31, "0",
                 12, "1", 22, "1", 32, "0", 13, "0", 23, "1", 33, "0")
    out += pairs(0, "ENDSEC", 0, "EOF")
    with open(os.path.join(folder, "sample.dxf"), "w", newline="") as f:
        f.write("".join(out))


def e00(folder):
    # Single precision: two points to a line, numbers 14 wide (they touch
    # when one is negative); double precision: one point to a line, 21 wide.
    with open(os.path.join(folder, "single.e00"), "w", newline="") as f:
        f.write("EXP  0 /TMP/SINGLE.E00\r\nARC  2\r\n"
                "         1         1         1         2         0         0         2\r\n"
                " 0.0000000E+00 0.0000000E+00 1.0000000E+01 5.0000000E+00\r\n"
                "         2         2         2         3         0         0         3\r\n"
                " 1.0000000E+01 5.0000000E+00-2.5000000E+00 7.5000000E+00\r\n"
                " 3.0000000E+00 4.0000000E+00\r\n"
                "        -1         0         0         0         0         0         0\r\nEOS\r\n")
    with open(os.path.join(folder, "double.e00"), "w", newline="") as f:
        f.write("EXP  0 /TMP/DOUBLE.E00\r\nARC  3\r\n"
                "         1         1         1         2         0         0         2\r\n"
                " 1.00000000000000E+01 5.00000000000000E+00\r\n"
                "-2.50000000000000E+00-7.50000000000000E+00\r\n"
                "        -1         0         0         0         0         0         0\r\nEOS\r\n")


def main():
    for sub, make in [("shp", shapes), ("mif", mif), ("dxf", dxf), ("e00", e00)]:
        folder = os.path.join(DATA, sub)
        os.makedirs(folder, exist_ok=True)
        make(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
