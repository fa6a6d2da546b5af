#!/usr/bin/env python3
"""Writes a tile list for the raster library tests from its byte layout:
"MPT", a 32-bit version, a 104-byte header block, a 32-bit count and per
tile a 16-bit name length, the name and xMin, yMin, xMax, yMax as doubles.

usage: make_tilelist.py OUTPUT JSON
JSON: {"names": [...], "tag": "MPT", "version": 1, "cut": bytes to drop}"""
import json
import struct
import sys

out, desc = sys.argv[1], json.loads(sys.argv[2])
b = desc.get('tag', 'MPT').encode('cp1252') + struct.pack('<i', desc.get('version', 1))
b += b'Tiles'.ljust(16, b' ') + bytes(88)
names = desc.get('names', [])
b += struct.pack('<i', desc.get('count', len(names)))
for i, n in enumerate(names):
    raw = n.encode('cp1252')
    b += struct.pack('<h', len(raw)) + raw + struct.pack('<4d', i, i, i + 1, i + 1)
if desc.get('cut'):
    b = b[:-desc['cut']]
with open(out, 'wb') as f:
    f.write(b)
