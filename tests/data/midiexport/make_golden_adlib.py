#!/usr/bin/env python3
"""Writes the golden files of the XMI, CMF and ROL writers byte by byte.

xmi_end.xmi    one track holding only its end of track, file type 2
cmf_end.cmf    only "CMF_TicksPerSecond" (140) set, the selected track holding its end of track
rol_empty.rol  one track without events and no song variables at all
rol_song.rol   the two-voice song of tests/midiexport/RolSong.h, with its bank rol_song.bnk
"""
import os
import struct


def le16(v):
    return struct.pack("<H", v)


def be32(v):
    return struct.pack(">I", v)


def field(text, size):
    data = text.encode("latin-1")[:size]
    return data + b"\0" * (size - len(data))


def xmi_end():
    evnt = b"EVNT" + be32(4) + bytes([0xFF, 0x2F, 0x00, 0x00])
    form = b"FORM" + be32(len(evnt) + 4) + b"XMID" + evnt
    header = b"FORM" + be32(14) + b"XDIR" + b"INFO" + be32(2) + le16(1)
    return header + b"CAT " + be32(len(form) + 4) + b"XMID" + form


def cmf_end():
    music = bytes([0x00, 0xFF, 0x2F, 0x00])
    head = b"CTMF" + le16(257) + le16(0) + le16(40) + le16(0) + le16(140)
    head += le16(0) * 3 + bytes(16) + le16(0) + le16(0)
    return head + music


def rol_header(version, signature, tpb, bpm, scale_y, scale_x, melodic, counts):
    out = struct.pack("<I", version) + field(signature, 40)
    out += le16(tpb) + le16(bpm) + le16(scale_y) + le16(scale_x) + bytes([0, melodic])
    table = [0] * 45
    for word, value in counts.items():
        table[word] = value
    out += b"".join(le16(v) for v in table) + bytes(38)
    assert len(out) == 182
    return out


def rol_empty():
    return rol_header(0x40000, "\\roll\\default", 4, 4, 48, 56, 0, {}) + \
        field("", 15) + struct.pack("<f", 120.0) + le16(0)


def records(events, size):
    """(absolute time, data bytes 1..) records of a tempo, timbre, volume or pitch track."""
    out = le16(len(events))
    for time, data in events:
        assert len(data) == size
        out += le16(time) + data
    return out


def notes(total, recs):
    return le16(total) + b"".join(le16(k) + le16(d) for k, d in recs)


def timbre(name):
    return field(name, 12)


def rol_song():
    counts = {0: 16, 1: 16, 11: 1, 12: 2, 22: 1, 33: 1, 44: 2}
    out = rol_header(0x40000, "\\roll\\default", 4, 4, 48, 56, 0, counts)
    out += field("", 15) + struct.pack("<f", 100.0) + \
        records([(0, struct.pack("<f", 1.0)), (8, struct.pack("<f", 2.0))], 4)
    out += field("Melody", 15) + notes(16, [(60, 4), (64, 4), (0, 2), (67, 6)])
    out += field("", 15) + records([(0, timbre("PIANO1"))], 12)
    out += field("", 15) + records([(0, struct.pack("<f", 0.5))], 4)
    out += field("", 15) + records([(0, struct.pack("<f", 1.0))], 4)
    out += field("Bass", 15) + notes(16, [(0, 4), (36, 8), (38, 4)])
    out += field("", 15) + records([(0, timbre("piano1")), (12, timbre("bass"))], 12)
    out += field("", 15) + records([], 4)
    out += field("", 15) + records([], 4)
    return out


def bnk_song():
    data0 = bytes(range(1, 29))
    data1 = bytes([7, 8, 9]) + bytes(25)
    data2 = bytes(range(100, 128))
    instruments = [  # index, flags, name, percussive, channel, data
        (0, 0, "PIANO1", 0, 1, data0),
        (1, 1, "bass", 1, 2, data1),
        (2, 0, "PIANO1", 0, 3, data2),
    ]
    n = len(instruments)
    out = le16(1) + b"ADLIB-" + le16(n) + le16(n) + struct.pack("<II", 28, 28 + 12 * n) + bytes(8)
    for j in (1, 0, 0):  # "bass", "PIANO1", "PIANO1": each name describes its first instrument
        index, flags, name = instruments[j][:3]
        out += le16(index) + bytes([flags]) + field(name, 9)
    for _, _, _, perc, chan, data in instruments:
        out += bytes([perc, chan]) + data
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {"xmi_end.xmi": xmi_end(), "cmf_end.cmf": cmf_end(), "rol_empty.rol": rol_empty(),
             "rol_song.rol": rol_song(), "rol_song.bnk": bnk_song()}
    for name, content in files.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)
        print(name, len(content), "bytes")


if __name__ == "__main__":
    main()
