#!/usr/bin/env python3
"""Reads and writes alternative exchange files (.rvr) from their record
layout, independently of the program: 128-byte records, little endian, a text
is an int16 length and that many cp1252 bytes, the rest of a record zero.

  rvr.py read FILE FIRST_BRANCH
      prints one line per value ("header ...", "branch ...", "last N",
      "target ID T", "flag V", "code ...") and "padding ok" when every byte
      after a value is zero and the file is whole records.
  rvr.py write FILE VERSION BRANCH FIRST LAST TARGET ROOM0 ROOM1 ROOM2 DIKE CODE...
      writes a file of version 1.01, 1.03 or 1.05 with every branch given
      the same target (flags are -1 or 0).
"""
import struct
import sys

REC = 128


def record(payload):
    assert len(payload) <= REC
    return payload + b"\0" * (REC - len(payload))


def text_record(s):
    b = s.encode("cp1252")
    return record(struct.pack("<h", len(b)) + b)


def read(path, first):
    data = open(path, "rb").read()
    recs = [data[i:i + REC] for i in range(0, len(data), REC)]
    used = []
    out = []

    def text(i):
        n = struct.unpack("<h", recs[i][:2])[0]
        used.append((i, 2 + n))
        return recs[i][2:2 + n].decode("cp1252")

    def num(i, fmt, size):
        used.append((i, size))
        return struct.unpack(fmt, recs[i][:size])[0]

    i = 0
    first_text = text(0)
    if first_text.startswith("Vlietkompas"):
        out.append("header " + first_text)
        i = 1
    out.append("branch " + text(i))
    i += 1
    last = num(i, "<i", 4)
    i += 1
    out.append("last %d" % last)
    for _ in range(first, last + 1):
        out.append("target %d %d" % (num(i, "<i", 4), num(i + 1, "<h", 2)))
        i += 2
    for _ in range(4):
        out.append("flag %d" % num(i, "<h", 2))
        i += 1
    while i < len(recs):
        out.append("code " + text(i))
        i += 1
    padded = len(data) % REC == 0 and all(not any(recs[r][n:]) for r, n in used)
    out.append("padding ok" if padded else "padding wrong")
    print("\n".join(out))


def write(path, version, branch, first, last, target, room, dike, codes):
    recs = []
    if version != "1.01":
        recs.append(text_record("Vlietkompas " + version))
    recs.append(text_record(branch))
    recs.append(record(struct.pack("<i", last)))
    for b in range(first, last + 1):
        recs.append(record(struct.pack("<i", b)))
        recs.append(record(struct.pack("<h", target)))
    if version == "1.05":
        recs += [record(struct.pack("<h", r)) for r in room]
    if version == "1.03":
        recs.append(record(struct.pack("<h", room[0])))
    if version != "1.01":
        recs.append(record(struct.pack("<h", dike)))
    recs += [text_record(c) for c in codes]
    open(path, "wb").write(b"".join(recs))


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2], int(sys.argv[3]))
    else:
        a = sys.argv
        write(a[2], a[3], a[4], int(a[5]), int(a[6]), int(a[7]),
              [int(a[8]), int(a[9]), int(a[10])], int(a[11]), a[12:])
