#!/usr/bin/env python3
"""Writes binary result-file fixtures from the published byte layouts, so the
tests check the readers against a layout written independently of them.

usage: make_fixtures.py KIND OUTPUT JSON
KIND is his (also map files, with "map": true), tdl, tdk or pst; JSON holds
the counts and optional contents (see each writer)."""
import json
import struct
import sys


def text(s, n):
    return s.encode('cp1252')[:n].ljust(n, b' ')


def finish(out, b, a):
    b += bytes(a.get('tail', 0))
    if a.get('cut'):
        b = b[:-a['cut']]
    with open(out, 'wb') as f:
        f.write(b)


def his(out, a):
    """HIS/MAP: 4 titles, P, L, parameter names, (HIS) location entries,
    then per record a 32-bit time value and P x L Singles, parameter fastest."""
    P, L = a['P'], a['L']
    titles = a.get('titles', ['Title one', 'Title two', 'Title three',
                              'T0: 1996.01.01 00:00:00  (scu=       1s)'])
    b = b''.join(text(t, 40) for t in titles)
    b += struct.pack('<ii', P, L)
    names = a['parameters'] if 'parameters' in a else ['Param %d' % (p + 1) for p in range(max(P, 0))]
    b += b''.join(text(n, 20) for n in names)
    if not a.get('map', False):
        numbers = a['numbers'] if 'numbers' in a else [10 * (l + 1) for l in range(max(L, 0))]
        locations = a['locations'] if 'locations' in a else ['Loc %d' % (l + 1) for l in range(max(L, 0))]
        for n, s in zip(numbers, locations):
            b += struct.pack('<i', n) + text(s, 20)
    values = a.get('values')
    for t, tv in enumerate(a.get('times', [])):
        b += struct.pack('<i', tv)
        if values:
            vals = values[t]
        else:
            vals = [1000 * (t + 1) + 10 * (l + 1) + (p + 1) for l in range(L) for p in range(P)]
        b += struct.pack('<%df' % (P * L), *vals)
    finish(out, b, a)


def tdl(out, a):
    """TDL: 120-byte fixed header, series names, records of 4 nl + 2 bytes;
    record F holds the location numbers, record F + (s-1) nt + t series s,
    step t (a 16-bit step number and nl Singles)."""
    nl, nt, ns = a['nl'], a['nt'], a['ns']
    b = text(a.get('type', 'REAL'), 8) + text(a.get('model', 'MODEL'), 8) + text(a.get('tst', ''), 8)
    b += struct.pack('<Hhh', nl, nt, ns) + bytes(10)
    b += text(a.get('title1', 'Title one'), 40) + text(a.get('title2', 'Title two'), 40)
    series = a.get('series', ['Series %d' % (s + 1) for s in range(ns)])
    for s in range(ns):
        b += text(series[s], 40)
    R = 4 * nl + 2
    F = (40 * (ns + 7)) // R + 2
    b = b.ljust((F - 1) * R, b'\0')
    numbers = a.get('numbers', list(range(1, nl + 1)))
    b += struct.pack('<%dH' % nl, *numbers).ljust(R, b'\0')
    for s in range(ns):
        for t in range(nt):
            b += struct.pack('<h', t + 1)
            b += struct.pack('<%df' % nl, *[100 * (s + 1) + 10 * (t + 1) + (l + 1) for l in range(nl)])
    finish(out, b, a)


def tdk(out, a):
    """Binary calibration: description, nc, nr, missing value, the row steps,
    then per location its number and its nr values."""
    nc, nr = a['nc'], a['nr']
    b = text(a.get('description', 'Measured'), 40) + struct.pack('<hhf', nc, nr, a.get('missing', -99.0))
    b += struct.pack('<%dh' % nr, *a['steps'])
    for c in range(nc):
        b += struct.pack('<h', a['locations'][c])
        b += struct.pack('<%df' % nr, *[a['values'][r][c] for r in range(nr)])
    finish(out, b, a)


def pst(out, a):
    """PST data: a 2-byte lead-in, then per location ns x nt Singles, the
    series fastest."""
    nl, ns, nt = a['nl'], a['ns'], a['nt']
    b = b'\0\0'
    for l in range(nl):
        b += struct.pack('<%df' % (ns * nt),
                         *[100 * (l + 1) + 10 * (t + 1) + (s + 1) for t in range(nt) for s in range(ns)])
    finish(out, b, a)


if __name__ == '__main__':
    kind, out, desc = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    {'his': his, 'tdl': tdl, 'tdk': tdk, 'pst': pst}[kind](out, desc)
