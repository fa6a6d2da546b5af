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


def crlf(lines):
    """Lines of text, each ended by CR LF, a blank line before each section."""
    out = b''
    for line in lines:
        if line.startswith('[') and out:
            out += b'\r\n'
        out += line.encode('cp1252') + b'\r\n'
    return out


def ascii_grid(cols, rows, xll=0, cell=10, first=1):
    text = 'ncols %d\r\nnrows %d\r\nxllcorner %g\r\nyllcorner 0\r\ncellsize %g\r\nnodata_value -9999\r\n' % (
        cols, rows, xll, cell)
    for r in range(1, rows + 1):
        text += ' '.join(str(first * (10 * r + c)) for c in range(1, cols + 1)) + '\r\n'
    return text.encode('ascii')


# The value grid's classification as a legend file keeps it (section of the
# parameter), from the classification harness's seed.
def legend(section):
    return b'[' + section.encode('ascii') + b']\r\n' + read('fuzz', 'seeds', 'fuzz_classification', 'depth.txt')


INC = (b'MAIN DIMENSIONS A B 4 3\r\nGRID A B C 10 0 0\r\nSTART TIME T0: 2001.02.03 04:00:00\r\n'
       b'CLASSES OF INCREMENTAL FILE DEPTH VELOCITY\r\n0.5 0.1\r\n1.5 -999.5\r\n2.5 0.3\r\nENDCLASSES\r\n'
       b'3 2 1\r\n1 0 1\r\n1 1 3\r\n4 3 2\r\n1.5 0 2\r\n2 2 1\r\n2 0 1\r\n1 1 2\r\n4 3 0\r\n')


def grid_layers():
    hdr = b'BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 3\r\nNCOLS 4\r\nNBITS 16\r\nULXMAP 5\r\nULYMAP 25\r\nXDIM 10\r\nYDIM 10\r\nNODATA -1\r\n'
    cells = struct.pack('<12h', *range(12))
    stx = b'1 0 11 5.5 3 2\r\n'
    leg = legend('Z-data')
    seed('fuzz_gridlayer', 'asc', bytes([0]) + ascii_grid(4, 3) + SEP + leg + SEP + stx)
    seed('fuzz_gridlayer', 'bil', bytes([1]) + hdr + SEP + cells + SEP + leg + SEP + stx)
    bip = b'LAYOUT BIP\r\nNBANDS 2\r\nNCOLS 4\r\nNROWS 3\r\nNBITS 8\r\nXDIM 10\r\nYDIM 10\r\n'
    seed('fuzz_gridlayer', 'bip', bytes([2]) + bip + SEP + bytes(range(24)) + SEP + SEP + stx)
    bsq = b'LAYOUT BSQ\r\nNBANDS 2\r\nNBLOCKS 2\r\nNCOLS 4\r\nNROWS 3\r\nNBITS 32\r\nPIXELTYPE FLOAT\r\n'
    seed('fuzz_gridlayer', 'bsq', bytes([3]) + bsq + SEP + struct.pack('<48f', *range(48)) + SEP + leg)
    flt = b'ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nnodata_value -9999\r\nbyteorder LSBFIRST\r\n'
    seed('fuzz_gridlayer', 'flt', bytes([4]) + flt + SEP + struct.pack('<12f', *[v / 4 for v in range(12)]))
    seed('fuzz_gridlayer', 'dem', bytes([5]) + hdr.replace(b'NBITS 16', b'NBITS 8') + SEP + bytes(range(12)))
    lan = b'HEAD74' + struct.pack('<hh', 0, 1) + struct.pack('<ii', 4, 3) + bytes(112) + bytes(range(12))
    seed('fuzz_gridlayer', 'lan', bytes([6]) + lan + SEP + leg)
    seed('fuzz_gridlayer', 'gis', bytes([7]) + lan)
    tiles = SEP + ascii_grid(2, 3) + SEP + ascii_grid(2, 3, xll=20)
    seed('fuzz_gridlayer', 'lst', bytes([8]) + b'a.asc\r\n.\\sub\\b.asc\r\n*.asc\r\nmissing.asc\r\n' + tiles)
    grt = tilelist('{"names": ["a.asc", "sub\\\\b.asc", "missing.asc"]}')
    seed('fuzz_gridlayer', 'grt', bytes([9]) + grt + tiles)


def grid_data():
    # A 4 x 3 layer: kind, columns - 1, rows - 1.
    layer = bytes([3, 2])
    seed('fuzz_griddata', 'inc', bytes([0]) + layer + INC + SEP + legend('DEPTH'))
    his = fixture('map/resultdata/tests/make_fixtures.py', 'his', '{"P": 2, "L": 12, "times": [0, 3600, 7200]}')
    seed('fuzz_griddata', 'his', bytes([1]) + layer + his + SEP + legend('r.his Param 2') + SEP + bytes([0, 2, 3]))
    mp = fixture('map/resultdata/tests/make_fixtures.py', 'his', '{"P": 1, "L": 12, "map": true, "times": [0, 60]}')
    seed('fuzz_griddata', 'mapfile', bytes([1]) + layer + mp + SEP + SEP + bytes([1, 1, 2]))
    table = fixture('map/resultdata/tests/make_fixtures.py', 'his',
                    '{"P": 1, "L": 4, "map": true, "times": [0], "values": [[10, 20, 30, 40]]}')
    index = (b'ncols 4\r\nnrows 3\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\nNODATA_value -9999\r\n'
             b'1 2 3 4\r\n2.5 3.5 1.5 -9999\r\n4 3 2 1\r\n')
    seed('fuzz_griddata', 'table', bytes([2]) + layer + table + SEP + index)
    hdr = (b'BYTEORDER I\r\nLAYOUT BIL\r\nNROWS 3\r\nNCOLS 4\r\nNBLOCKS 2\r\nNBITS 32\r\nPIXELTYPE FLOAT\r\n'
           b'ULXMAP 5\r\nULYMAP 25\r\nXDIM 10\r\nYDIM 10\r\n')
    seed('fuzz_griddata', 'bil', bytes([3]) + layer + hdr + SEP + struct.pack('<24f', *range(24)) + SEP + b'1 0 23\r\n')
    # A file cut after its first row.
    seed('fuzz_griddata', 'cutbil', bytes([3]) + layer + hdr + SEP + struct.pack('<4f', 1, 2, 3, 4))


def legend_files():
    settings = read('fuzz', 'seeds', 'fuzz_classification', 'depth.txt')
    clr = read('fuzz', 'seeds', 'fuzz_colortable', 'ramp.clr')
    seed('fuzz_legendfile', 'own', bytes([1 | 8 | 16]) + b'[Waterdepth]\r\n' + settings)
    seed('fuzz_legendfile', 'datasection', bytes([1 | 2 | 8 | 16]) + b'[depth.ASC Waterdepth]\r\n' + settings + SEP
         + b'[Waterdepth]\r\n' + settings)
    seed('fuzz_legendfile', 'beside', bytes([2 | 16]) + SEP + b'[DEPTH.asc waterdepth]\r\n' + settings)
    seed('fuzz_legendfile', 'colours', bytes([4]) + SEP + SEP + clr)


GRID_DOCUMENT = [
    '[Map]', 'Version=ovnMap 2.5.0', 'Window=0,0,0,0,0', 'ZoomExtent=0,0,40,30', 'BorderStyle=0',
    'Transparent=-1', 'Text=', 'ForeColor=0', 'BackColor=FFFFFF', 'FontName=Arial', 'FontSize=8', 'FontBold=0',
    'FontItalic=0', 'FontUnderLine=0', 'FontStrikethru=0', 'UnitMeter=0', 'DataThematic=-1',
    '[Legend]', 'Visible=0', 'BorderStyle=1', 'Transparent=1', 'Position=0,0', 'Text=Legend', 'ForeColor=0',
    'BackColor=FFFFFF', 'FontName=Arial', 'FontSize=8', 'FontBold=0', 'FontItalic=0', 'FontUnderLine=0',
    'FontStrikethru=0',
    '[Title]', 'Visible=0', 'BorderStyle=1', 'Transparent=1', 'Position=0,0', 'Text=Title', 'ForeColor=0',
    'BackColor=FFFFFF', 'FontName=Arial', 'FontSize=8', 'FontBold=0', 'FontItalic=0', 'FontUnderLine=0',
    'FontStrikethru=0',
    '[Info]', 'Visible=0', 'BorderStyle=1', 'Transparent=1', 'Position=0,0', 'Text=Info', 'ForeColor=0',
    'BackColor=FFFFFF', 'FontName=Arial', 'FontSize=8', 'FontBold=0', 'FontItalic=0', 'FontUnderLine=0',
    'FontStrikethru=0',
    '[Layer1]', 'Path=depth.bil', 'Name=depth', 'Visible=-1', 'Selectable=-1', 'InLegend=0',
    'Transparency=-999', 'MinScale=0', 'MaxScale=0', 'LineStyle=5', 'LineColor=0', 'LineWidth=1',
    'FillStyle=1', 'FillColor=0',
    '[Layer1:Thematic:ZData]', 'DataType=ZDATA', 'Visible=0', 'Smooth=0', 'Transparency=0', 'ShadeVersion=20',
    'ShadeEnabled=-1', 'ShadeInUse=-1', 'ShadeAltitude=30', 'ShadeAzimuth=315', 'ShadeCombine=0',
    'ShadeColorDarkening=0', 'ShadeColorLightening=0', 'ShadeShading=0', 'ShadeFirstIndex=1',
    'ShadeMidIndex=30', 'ShadeMidIndexAutomatic=0', 'ShadeLastIndex=128', 'ShadeMinIntensity=.5',
    'ShadeMidIntensity=1', 'ShadeMaxIntensity=1.5', 'ShadeNrOfClasses=128', 'ShadeScaleAutomatic=0',
    'ShadeScaleFactor=.001', 'ShadeScaleMultiplier=1', 'IsoEnabled=-1', 'IsoStepRange=1', 'IsoLineColor=0',
    'IsoLineStyle=0', 'IsoLineWidth=1', 'IsoLineUseRangeColor=0', 'IsoLineUseRangeWidth=0',
    'IsoLineMaxRangeWidth=10', 'IsoLabelVisible=-1', 'IsoLabelDistance=.25', 'IsoLabelDistanceStart=0',
    'IsoLabelAllLines=0', 'IsoLabelUseRangeColor=0', 'IsoLabelAngleBaseLine=0', 'IsoLabelAngleCharacters=0',
    'IsoLabelBold=0', 'IsoLabelColor=0', 'IsoLabelItalic=0', 'IsoLabelName=Arial', 'IsoLabelSize=10',
    'IsoLabelStrikethru=0', 'IsoLabelTransparent=-1', 'IsoLabelUnderline=0', 'Version=3.00',
    'ClassificationType=0', 'ClassificationFlipped=0', 'ColorScheme=1', 'ColorSchemeFlipped=0',
    'ClassifyOptions=0', 'MinValue=0', 'MaxValue=1000', 'StepValue=200', 'MissingValueEnabled=0',
    'MissingValueColor=C0FFFF', 'MissingValueInLegend=0', 'MissingValueMin=-999.999',
    'MissingValueMax=-999.99', 'MissingValueTransparent=0', 'NoDataValueEnabled=-1', 'NoDataValueColor=FFFF',
    'NoDataValueInLegend=0', 'NoDataValueMin=-9999', 'NoDataValueMax=-9999', 'NoDataValueTransparent=-1',
    'ZeroValueEnabled=0', 'ZeroValueColor=80FFFF', 'ZeroValueInLegend=0', 'ZeroValueMin=.0001',
    'ZeroValueMax=.0001', 'ZeroValueTransparent=0', 'ShowSeriesInLegend=0', 'ValueFormat="0.00"',
    'RangeFormat=0', 'RangeSizeFirst=2', 'RangeSizeLast=40', 'Transparency=0', 'OutOfRangeAsMissing=0',
    'Ranges=5', 'Range0=0,0,""', 'Range1=200,E1EEFE,"<= 200.00"', 'Range2=400,84BBFE,"> 200.00"',
    'Range3=600,2888FE,"> 400.00"', 'Range4=800,1462C2,"> 600.00"', 'Range5=1000,3C86,"> 800.00"',
    'RangesFixed=0', 'ColorsFixed=0',
    '[Layer1:Thematic:DynamicData]', 'File="depth_h.inc"', 'DataType=DynamicData', 'Visible=-1', 'Smooth=0',
    'Transparency=0', 'CurParameter=1', 'CurrentStep=2', 'Version=3.00', 'ClassificationType=7',
    'ClassificationFlipped=0', 'ColorScheme=7', 'ColorSchemeFlipped=0', 'ClassifyOptions=0', 'MinValue=.5',
    'MaxValue=2.5', 'StepValue=.666666666666667', 'MissingValueEnabled=0', 'MissingValueColor=C0FFFF',
    'MissingValueInLegend=0', 'MissingValueMin=-999.999', 'MissingValueMax=-999.99',
    'MissingValueTransparent=0', 'NoDataValueEnabled=0', 'NoDataValueColor=FFFF', 'NoDataValueInLegend=0',
    'NoDataValueMin=-999.999', 'NoDataValueMax=-999', 'NoDataValueTransparent=-1', 'ZeroValueEnabled=0',
    'ZeroValueColor=80FFFF', 'ZeroValueInLegend=0', 'ZeroValueMin=.0001', 'ZeroValueMax=.0001',
    'ZeroValueTransparent=0', 'ShowSeriesInLegend=0', 'ValueFormat="0.00"', 'RangeFormat=0',
    'RangeSizeFirst=2', 'RangeSizeLast=40', 'Transparency=0', 'OutOfRangeAsMissing=0', 'Ranges=3',
    'Range0=.5,0,""', 'Range1=.5,FEE1E1,"<= 0.50"', 'Range2=1.5,FE2C28,"> 0.50"', 'Range3=2.5,860200,"> 1.50"',
    'RangesFixed=0', 'ColorsFixed=0',
    '[Layer2]', 'Path=tiles.lst', 'Name=tiles', 'Visible=-1', 'Selectable=-1', 'InLegend=0',
    'Transparency=-999', 'MinScale=0', 'MaxScale=0', 'LineStyle=5', 'LineColor=0', 'LineWidth=1',
    'FillStyle=1', 'FillColor=0',
    '[Layer2:Thematic:ZData]', 'DataType=ZDATA', 'Visible=-1', 'Smooth=0', 'Transparency=0', 'ShadeVersion=20',
    'ShadeEnabled=0', 'ShadeInUse=-1', 'ShadeAltitude=30', 'ShadeAzimuth=315', 'ShadeCombine=0',
    'ShadeColorDarkening=0', 'ShadeColorLightening=0', 'ShadeShading=0', 'ShadeFirstIndex=1',
    'ShadeMidIndex=30', 'ShadeMidIndexAutomatic=0', 'ShadeLastIndex=128', 'ShadeMinIntensity=.5',
    'ShadeMidIntensity=1', 'ShadeMaxIntensity=1.5', 'ShadeNrOfClasses=128', 'ShadeScaleAutomatic=0',
    'ShadeScaleFactor=.001', 'ShadeScaleMultiplier=1', 'IsoEnabled=0', 'IsoStepRange=1', 'IsoLineColor=0',
    'IsoLineStyle=0', 'IsoLineWidth=1', 'IsoLineUseRangeColor=0', 'IsoLineUseRangeWidth=0',
    'IsoLineMaxRangeWidth=10', 'IsoLabelVisible=-1', 'IsoLabelDistance=.25', 'IsoLabelDistanceStart=0',
    'IsoLabelAllLines=0', 'IsoLabelUseRangeColor=0', 'IsoLabelAngleBaseLine=0', 'IsoLabelAngleCharacters=0',
    'IsoLabelBold=0', 'IsoLabelColor=0', 'IsoLabelItalic=0', 'IsoLabelName=Arial', 'IsoLabelSize=10',
    'IsoLabelStrikethru=0', 'IsoLabelTransparent=-1', 'IsoLabelUnderline=0', 'Version=3.00',
    'ClassificationType=0', 'ClassificationFlipped=0', 'ColorScheme=1', 'ColorSchemeFlipped=0',
    'ClassifyOptions=0', 'MinValue=0', 'MaxValue=100', 'StepValue=10', 'MissingValueEnabled=0',
    'MissingValueColor=C0FFFF', 'MissingValueInLegend=0', 'MissingValueMin=-999.999',
    'MissingValueMax=-999.99', 'MissingValueTransparent=0', 'NoDataValueEnabled=-1', 'NoDataValueColor=FFFF',
    'NoDataValueInLegend=0', 'NoDataValueMin=-999', 'NoDataValueMax=-999', 'NoDataValueTransparent=-1',
    'ZeroValueEnabled=0', 'ZeroValueColor=80FFFF', 'ZeroValueInLegend=0', 'ZeroValueMin=.0001',
    'ZeroValueMax=.0001', 'ZeroValueTransparent=0', 'ShowSeriesInLegend=0', 'ValueFormat="0.00"',
    'RangeFormat=0', 'RangeSizeFirst=2', 'RangeSizeLast=40', 'Transparency=0', 'OutOfRangeAsMissing=0',
    'Ranges=10', 'Range0=0,0,""', 'Range1=10,E1EEFE,"<= 10.00"', 'Range2=20,B8D7FE,"> 10.00"',
    'Range3=30,8FC1FE,"> 20.00"', 'Range4=40,66AAFE,"> 30.00"', 'Range5=50,3D93FE,"> 40.00"',
    'Range6=60,2480F1,"> 50.00"', 'Range7=70,1B6FD6,"> 60.00"', 'Range8=80,125EBB,"> 70.00"',
    'Range9=90,94DA1,"> 80.00"', 'Range10=100,3C86,"> 90.00"', 'RangesFixed=0', 'ColorsFixed=0'
]


def grid_map_documents():
    seed('fuzz_gridmapdoc', 'grids', crlf(GRID_DOCUMENT) + SEP + INC)
    damaged = ['[Map]', '[Layer1]', 'Path=depth.bil', 'Visible=-1', '[Layer1:Thematic:ZData]', 'DataType=ZDATA',
               'Visible=maybe', 'Transparency=1e400', 'ShadeAltitude=99999999999', 'IsoStepRange=-7',
               'ClassificationType=abc', 'Ranges=2147483647', 'MaxValue=1e999', 'Range1="',
               '[Layer1:Thematic:DynamicData]', 'File="f_h.inc"', 'DataType=DynamicData', 'CurParameter=2',
               'CurrentStep=-2147483648']
    seed('fuzz_gridmapdoc', 'damaged', crlf(damaged) + SEP + INC)
    placed = ['[Map]', '[Layer1]', 'Path=depth.asc', '[Layer1:Georeference]', 'FullExtent=100,200,140,230',
              'NCOLS=4', 'NROWS=3', 'XDIM=10', 'YDIM=10', '[Layer2]', 'Path=.\\tiles.lst', 'Visible=-1']
    seed('fuzz_gridmapdoc', 'placed', crlf(placed) + SEP + INC)


def imports():
    rings = (b'"P1","Punt",1\r\n3,4\r\n"L1","Lijn",-4\r\n0,0,1,1\r\n2,2\r\n3,3\r\n'
             b'"R1","Ring",5\r\n0,0\r\n4,0\r\n4,4\r\n0,4\r\n0,0\r\n'
             b'"R3","Gaten",9\r\n0,0\r\n9,0\r\n9,9\r\n0,9\r\n0,0\r\n1,1\r\n2,1\r\n2,2\r\n1,1\r\n')
    seed('fuzz_import', 'bna', bytes([0, 0x18]) + rings)
    for name in ('single', 'double'):
        seed('fuzz_import', 'e00_' + name, bytes([1, 0]) + read('map', 'import', 'tests', 'data', 'e00', name + '.e00'))

    def moss_header(name, n):
        return b' ' * 15 + name.ljust(30, b' ') + str(n).rjust(6).encode('ascii') + b'\r\n'
    moss = (moss_header(b'A12 \\ Rijksweg', 4) + b'100,100\r\n200,100\r\n200,200\r\n100,100\r\n'
            + moss_header(b'Geo', 4) + b'5.1,52.3,0\r\n5.2,52.3,0\r\n5.3,52.4,1\r\n5.4,52.4,0\r\n')
    seed('fuzz_import', 'moss', bytes([2, 0x50]) + moss)
    avl = (b'/3.1\n\n(ODB.1\n\tFirstRootClassName:\t"Legend"\n\tRoots:\t2\n)\n'
           b'(Legend.2\n\tFieldNames:\t3\n\tSymbols:\t4\n\tClass:\t5\n)\n(AVStr.3\n\tS:\t"code"\n)\n'
           b'(SymList.4\n\tChild:\t6\n)\n(LClass.5\n\tLabel:\t"b"\n\tMinNum:\t0.5\n\tMaxNum:\t1.5\n)\n'
           b'(BShSym.6\n\tColor:\t7\n)\n(TClr.7\n\tRed:\t0xffff\n)\n')
    for name in ('points', 'multipoints', 'lines', 'polygons', 'legend', 'pointsz', 'linesz', 'polygonsz'):
        parts = [read('map', 'import', 'tests', 'data', 'shp', name + ext) for ext in ('.shp', '.shx', '.dbf')]
        seed('fuzz_import', 'shp_' + name, bytes([3, 0x98]) + SEP.join(parts) + SEP + avl)
    for name in ('objects', 'tabbed'):
        parts = [read('map', 'import', 'tests', 'data', 'mif', name + ext) for ext in ('.mif', '.mid')]
        seed('fuzz_import', 'mif_' + name, bytes([4, 0x18]) + SEP.join(parts))
    seed('fuzz_import', 'dxf', bytes([5, 0]) + read('map', 'import', 'tests', 'data', 'dxf', 'sample.dxf'))


if __name__ == '__main__':
    for make in (shapes, map_documents, vectors, rasters, result_data, exchange, movies, rtf, grid_layers,
                 grid_data, legend_files, grid_map_documents, imports):
        make()
