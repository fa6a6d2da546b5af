#!/usr/bin/env python3
"""Writes the seeds of the reader harnesses into fuzz/seeds/<harness>/ from
the test fixtures and the demo data (and the fixture writers of the tests).
Files of one input are joined with "@@@@", as the harnesses cut them; a
harness that reads several kinds takes the kind from the first byte.

usage: fuzz/make_seeds.py     (from anywhere; rerun when the fixtures change)"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEEDS = os.path.join(ROOT, 'fuzz', 'seeds')
SEP = b'@@@@'
MAX = 8192  # scripts/fuzz runs with -max_len=8192


def read(*path):
    with open(os.path.join(ROOT, *path), 'rb') as f:
        return f.read()


def seed(harness, name, data):
    if len(data) > MAX:
        data = data[:MAX]
    folder = os.path.join(SEEDS, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def fixture(writer, kind, js):
    """A binary fixture from one of the tests' writers (make_fixtures.py)."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'f')
        subprocess.run([sys.executable, os.path.join(ROOT, writer), kind, out, js], check=True)
        with open(out, 'rb') as f:
            return f.read()


def tilelist(js):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'f')
        subprocess.run([sys.executable, os.path.join(ROOT, 'map/rasterinfo/tests/make_tilelist.py'), out, js],
                       check=True)
        with open(out, 'rb') as f:
            return f.read()


def shapes():
    for base in ('Projects', 'Rivieren', 'Plaatsen'):
        parts = [read('data', 'map', base + ext) for ext in ('.shp', '.shx', '.dbf')]
        seed('fuzz_shape', base.lower(), SEP.join(parts))


def map_documents():
    # The demo map names its own files; the harness places a shape file, an
    # own vector file and a picture of these names beside the document.
    demo = read('data', 'map', 'Vivorived.map')
    demo = demo.replace(b'Projects.shp', b'Areas.shp').replace(b'Achtergrond.bmp', b'Foto.bmp')
    nested = (b'[Map]\r\nText=Achtergrond\r\n\r\n[Layer1]\r\nPath=.\\Dijken.mpl\r\nName=Dijken\r\n\r\n'
              b'[Layer2]\r\nPath=Foto.bmp\r\nVisible=0\r\n\r\n')
    seed('fuzz_mapdoc', 'demo', demo + SEP + nested)
    doc = (b'[Map]\r\nVersion=ovnMap 2.5.311\r\nWindow=0,0,6000,4000,0\r\nZoomExtent=0,0,100,100\r\n'
           b'Text=Rivieren\r\nBackColor=FFFFFF\r\nFontName=Arial\r\nFontSize=8\r\nUnitMeter=1\r\nDataThematic=0\r\n\r\n'
           b'[Legend]\r\nVisible=-1\r\nPosition=10,20\r\nText=Legenda\r\n\r\n[Title]\r\nText=Titel\r\n\r\n'
           b'[Info]\r\nText=Info\r\n\r\n'
           b'[Layer1]\r\nPath=Areas.shp\r\nName=Gebieden\r\nVisible=-1\r\nSelectable=0\r\nInLegend=-1\r\n'
           b'Transparency=0\r\nMinScale=100\r\nMaxScale=250000\r\nLineStyle=0\r\nLineColor=800000\r\nLineWidth=2.5\r\n'
           b'FillStyle=0\r\nFillColor=C0FF\r\nLabelScale=0\r\nFontName=Times New Roman\r\nFontSize=8\r\n'
           b'PointStyle=1\r\nPointLabelStyle=0\r\nPointSize=-7\r\nPointCharacter=65\r\nPointAngleBaseLine=15\r\n'
           b'HotLink=info.html\r\n\r\n'
           b'[Layer2]\r\nPath=n.map\r\nName=Nested\r\n\r\n'
           b'[Layer3]\r\nPath=Foto.bmp\r\n\r\n[Layer3:Georeference]\r\nName=Foto\r\nFullExtent=0,0,80,40\r\n'
           b'NCOLS=8\r\nNROWS=4\r\nXDIM=10\r\nYDIM=10\r\n\r\n'
           b'[Layer4]\r\nPath=Dijken.mpl\r\n\r\n[Layer4:Thematic]\r\nFile=none.his\r\nDataType=1\r\n\r\n')
    seed('fuzz_mapdoc', 'layers', doc + SEP + nested)
    seed('fuzz_mapdoc', 'nested', b'[Map]\r\n\r\n[Layer1]\r\nPath=n.map\r\n\r\n[Layer2]\r\nPath=m.map\r\n\r\n'
         + SEP + b'[Map]\r\n\r\n[Layer1]\r\nPath=m.map\r\n\r\n[Layer2]\r\nPath=Areas.shp\r\n\r\n')


def mpl3_record():
    """A first-generation header record as a tile index stores it (104 bytes)."""
    r = struct.pack('<ffff', 0, 0, 100, 100) + struct.pack('<hhhh', -16383, -16383, 16383, 16383)
    r += struct.pack('<HHHHH', 5, 1, 1, 3, 5) + b'Tiles'.ljust(16, b' ')
    r += struct.pack('<hi', 0, 0) + struct.pack('<f', 1) + struct.pack('<hf', 1, 2) + struct.pack('<hi', 0, 0xFFFFFF)
    r += struct.pack('<ff', 1, 1) + struct.pack('<iiiiii', 110, 0, 0, 0, 0, 0)
    return r[:104].ljust(104, b'\0')


def vectors():
    index = b'MPT' + struct.pack('<i', 1) + mpl3_record() + struct.pack('<i', 2)
    for i, name in enumerate((b'v.mpl', b'l.lst')):
        index += struct.pack('<h', len(name)) + name + struct.pack('<4d', 0, 0, 100 + i, 100 + i)
    lst = b'.\\v.mpl\r\nt.mpt\r\n*.mpl\r\n'
    for name in ('sample3.mpl', 'sample4.mpl', 'hits3.mpl', 'hits4.mpl', 'header3.mpl'):
        seed('fuzz_vector', name.replace('.', '_'), read('map', 'vector', 'tests', name) + SEP + index + SEP + lst)


def rasters():
    bil = b'NROWS 3\r\nNCOLS 4\r\nNBITS 16\r\nBYTEORDER I\r\nLAYOUT BIL\r\nULXMAP 100\r\nULYMAP 200\r\nXDIM 10\r\nYDIM 10\r\nNODATA -9999\r\n'
    cells = struct.pack('<12h', *range(12))
    seed('fuzz_raster', 'bil', bytes([0]) + bil + SEP + cells)
    bip = b'LAYOUT bip\nNBANDS 3\nNCOLS 5\nNROWS 1\nNBITS 16\n'
    seed('fuzz_raster', 'bip', bytes([1]) + bip + SEP + struct.pack('<15h', *range(15)))
    bsq = b'LAYOUT BSQ\nNBANDS 3\nNCOLS 5\nNROWS 1\nNBITS 32\nPIXELTYPE FLOAT\n'
    seed('fuzz_raster', 'bsq', bytes([2]) + bsq + SEP + struct.pack('<15f', *range(15)))
    asc = b'ncols 4\r\nnrows 3\r\nxllcenter 100\r\nyllcorner 200\r\ncellsize 10\r\nnodata_value -1\r\n' \
          b'1 2 3 4\r\n5 6 -1 8\r\n9 10 11 12.5\r\n'
    seed('fuzz_raster', 'asc', bytes([3]) + asc)
    grd = b'GRID 100 520 1\r\ngrid 110 520 2\r\nGRID 130 500 3\r\nGRID 100 500 4.5\r\n'
    seed('fuzz_raster', 'grd', bytes([4]) + grd)
    kdh = b'Identificatie test\r\n' + b''.join(k + b'\r\n' for k in (
        b'NX 3', b'NY 2', b'X-ONDER 100', b'Y-ONDER 200', b'X-BOVEN 130', b'Y-BOVEN 220', b'X-STAP 10',
        b'Y-STAP 10', b'NODATA_VALUE -999')) + b'opmerking\r\n' * 13
    seed('fuzz_raster', 'kdh', bytes([5]) + kdh + b'1 2 3\r\n4 5 6\r\n')
    seed('fuzz_raster', 'txt', bytes([6]) + kdh + b'1 2 3\r\n4 -999 6\r\n')
    his = fixture('map/resultdata/tests/make_fixtures.py', 'his',
                  '{"P":2,"L":4,"map":true,"times":[0,3600]}')
    seed('fuzz_raster', 'map', bytes([7]) + his)
    lan = b'HEAD74' + struct.pack('<hh', 0, 1) + struct.pack('<ii', 4, 3) + bytes(112)
    seed('fuzz_raster', 'lan', bytes([8]) + lan + bytes(range(12)) + SEP + bytes(128))
    seed('fuzz_raster', 'stx', bytes([9]) + b'1 0 255 100 20 10\r\n2 -5 5\r\n')
    seed('fuzz_raster', 'world', bytes([10]) + b'10\r\n0\r\n0\r\n-10\r\n100.5\r\n299.5\r\n')
    prj = (b'Projection    GEOGRAPHIC\r\nDatum         WGS84\r\nZUnits        NO\r\nUnits         DD\r\n'
           b'Spheroid      WGS84\r\nXshift        0\r\nYshift        0.5\r\nParameters    \r\n')
    seed('fuzz_raster', 'prj', bytes([11]) + prj)
    bnd = b'1=before the section\r\n  [band DEFINITION]  \r\n1=Water depth\r\n2= Velocity\r\n   3 = Level  \r\n'
    bld = b'[Block DateValue definition]\n1=36526\n[Block definition]\n2=Second\n'
    seed('fuzz_raster', 'definitions', bytes([12]) + b'NBANDS 3\r\nNBLOCKS 2\r\nNCOLS 2\r\nNROWS 1\r\nNBITS 8\r\n'
         + SEP + bnd + SEP + bld)
    grt = tilelist('{"names": ["a.asc", ".\\\\b.asc", "missing.asc"]}')
    small = b'ncols 2\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 1\r\nnodata_value -9\r\n1 2\r\n'
    seed('fuzz_raster', 'tiles', bytes([13]) + grt + SEP + small + SEP + small.replace(b'xllcorner 0', b'xllcorner 2'))


def result_data():
    tdl = fixture('map/resultdata/tests/make_fixtures.py', 'tdl', '{"nl":3,"nt":2,"ns":2,"tst":"run"}')
    tst = b'* steps of the 1995 flood\r\n*\r\nRANGE    1   2\r\nfirst step       31-01-1995 12:00\r\nsecond step      01-02-1995 00:00\n'
    cal = b'* measured levels\r\n  Measured at Lobith  \r\n2, 2\r\n-99\r\n2 77\r\nrow1 1 1.5 8\r\nrow2 3   2.5   9\r\n'
    seed('fuzz_resultdata', 'tdl_cal', bytes([0]) + tdl + SEP + tst + SEP + cal)
    tdk = fixture('map/resultdata/tests/make_fixtures.py', 'tdk',
                  '{"description":"binary","nc":1,"nr":1,"missing":-5,"steps":[1],"locations":[2],"values":[[7]]}')
    seed('fuzz_resultdata', 'tdl_tdk', bytes([1]) + tdl + SEP + tst + SEP + tdk)
    pst = fixture('map/resultdata/tests/make_fixtures.py', 'pst', '{"nl":2,"ns":2,"nt":5}')
    stu = b'2, 2\r\n         0        24         6\r\nPeak discharges\r\nnot read\r\nh\r\nDischarge\r\nLevel\r\nLobith\r\n\r\n'
    seed('fuzz_resultdata', 'pst', bytes([2]) + pst + SEP + stu)
    his = fixture('map/resultdata/tests/make_fixtures.py', 'his', '{"P":2,"L":3,"times":[0,3600,7200]}')
    hia = (b'1=before any section\r\n[Long Parameters]\r\n1=Water depth [m]\r\n0=x\r\n7=x\r\n3=\r\n2= Velocity\n'
           b'[LONG LOCATIONS]\r\n2=Lobith, Rhine km 862\r\n')
    seed('fuzz_resultdata', 'his', bytes([3]) + his + SEP + hia)
    mp = fixture('map/resultdata/tests/make_fixtures.py', 'his', '{"P":1,"L":4,"map":true,"times":[0,60]}')
    seed('fuzz_resultdata', 'map', bytes([4]) + mp + SEP + hia)


def exchange():
    def text(t):
        raw = t.encode('cp1252')
        return (struct.pack('<h', len(raw)) + raw).ljust(128, b'\0')

    def whole(v, fmt):
        return struct.pack(fmt, v).ljust(128, b'\0')
    records = [text('Vlietkompas 1.05'), text('Boven-Rijn'), whole(3, '<i')]
    for b in range(1, 4):
        records.append(whole(b, '<i'))
        records.append(whole(b - 2, '<h'))
    records += [whole(-1, '<h'), whole(0, '<h'), whole(-1, '<h'), whole(0, '<h')]
    records += [text('RET_WL_01'), text('HNT')]
    seed('fuzz_rvr', 'v105', bytes([3]) + b''.join(records))
    older = [text('Vlietkompas 1.03')] + records[1:9] + [whole(-1, '<h'), text('DIJK')]
    seed('fuzz_rvr', 'v103', bytes([3]) + b''.join(older))


def movies():
    ffmpeg = shutil.which('ffmpeg')
    if not ffmpeg:
        print('ffmpeg missing: no AVI seeds')
        return
    with tempfile.TemporaryDirectory() as d:
        for name, codec in (('raw', ['-c:v', 'rawvideo', '-pix_fmt', 'bgr24']), ('mjpeg', ['-c:v', 'mjpeg'])):
            out = os.path.join(d, name + '.avi')
            subprocess.run([ffmpeg, '-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=size=16x8:rate=2',
                            '-t', '2'] + codec + [out], check=True)
            with open(out, 'rb') as f:
                seed('fuzz_avi', name, f.read())


def rtf():
    seed('fuzz_rtf', 'header200', read('data', 'header200.rtf'))
    report = read('main', 'report', 'tests', 'golden', 'report_traject2.rtf')
    seed('fuzz_rtf', 'report', report[:MAX])
    seed('fuzz_rtf', 'small', b'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}'
         b'\\f0\\fs20 Rivi\\\'e8re \\b vet\\b0 \\cf1 rood\\cf0\\par\\u8364? \\{\\}\\\\\\tab x\\par}')


if __name__ == '__main__':
    for make in (shapes, map_documents, vectors, rasters, result_data, exchange, movies, rtf):
        make()
