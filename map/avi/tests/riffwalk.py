#!/usr/bin/env python3
"""Independent reader of the AVI files the writer makes: prints the header
fields, the index and a checksum of every movie chunk as JSON.

    riffwalk.py movie.avi
"""
import hashlib
import json
import struct
import sys


def chunks(data, start, end):
    pos = start
    while pos + 8 <= end:
        cid, size = struct.unpack_from("<4sI", data, pos)
        yield cid.decode("latin-1"), pos + 8, size
        pos += 8 + size + (size & 1)


def main(path):
    data = open(path, "rb").read()
    riff, riff_size, form = struct.unpack_from("<4sI4s", data, 0)
    assert riff == b"RIFF" and form == b"AVI ", "not an AVI file"
    out = {"riff_size_ok": riff_size + 8 == len(data), "chunks": [], "index": []}
    movi = None
    for cid, pos, size in chunks(data, 12, len(data)):
        if cid == "LIST":
            kind = data[pos:pos + 4].decode("latin-1")
            if kind == "hdrl":
                for hid, hpos, hsize in chunks(data, pos + 4, pos + size):
                    if hid == "avih":
                        f = struct.unpack_from("<10I", data, hpos)
                        out["avih"] = dict(zip(["usec_per_frame", "max_bytes_per_sec", "padding", "flags",
                                                "total_frames", "initial_frames", "streams", "buffer",
                                                "width", "height"], f))
                    elif hid == "LIST" and data[hpos:hpos + 4] == b"strl":
                        for sid, spos, ssize in chunks(data, hpos + 4, hpos + hsize):
                            if sid == "strh":
                                f = struct.unpack_from("<4s4sIHHIIIIIIIIhhhh", data, spos)
                                out["strh"] = {"type": f[0].decode("latin-1"), "handler": list(f[1]),
                                               "scale": f[6], "rate": f[7], "length": f[9], "buffer": f[10],
                                               "quality": f[11], "rcFrame": list(f[13:17])}
                            elif sid == "strf":
                                f = struct.unpack_from("<IiiHHII", data, spos)
                                out["strf"] = {"size": f[0], "width": f[1], "height": f[2], "bits": f[4],
                                               "compression": f[5], "image_size": f[6]}
            elif kind == "movi":
                movi = pos
                for mid, mpos, msize in chunks(data, pos + 4, pos + size):
                    out["chunks"].append({"id": mid, "size": msize,
                                          "md5": hashlib.md5(data[mpos:mpos + msize]).hexdigest()})
        elif cid == "idx1":
            for i in range(size // 16):
                cid2, flags, offset, csize = struct.unpack_from("<4sIII", data, pos + 16 * i)
                ok = movi is not None and data[movi + offset:movi + offset + 4] == cid2
                out["index"].append({"id": cid2.decode("latin-1"), "flags": flags, "size": csize,
                                     "offset_ok": ok})
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
