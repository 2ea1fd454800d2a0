#!/usr/bin/env python3
"""Writes the golden SOP and HERAD files of the MIDI file tool byte by byte.

The songs are the ones tests/midiexport/SopHeradSongs.h builds through the tool's editor.

sop3.sop       three tracks (two channel tracks and the control track), header texts cut to
               their fields, the channel modes, instruments of type 0, 6 and 12
sop_empty.sop  a sequence without tracks: every header default and one empty track block
herad_plain.sdb   three tracks, no parameters, no instruments
herad_full.m32    the same song with loop, speed 1.5, 32 parameters and two instruments
herad_v2.ha2      the same song with two instruments after the conversion to version 2
"""
import os


def le16(n):
    return (n & 0xFFFF).to_bytes(2, "little")


def le32(n):
    return (n & 0xFFFFFFFF).to_bytes(4, "little")


def text(s, chars, size):
    b = s.encode("cp1252")[:chars]
    return b + bytes(size - len(b))


# ---------------------------------------------------------------- SOP
# Events: (delay, status, parm1, parm2, duration)
SOP_TRACKS = [
    [(0, 0xC0, 1, 0, 0), (0, 0xB0, 7, 100, 0), (0, 0xB0, 10, 0, 0),
     (0, 0x90, 60, 100, 300), (70000, 0x90, 64, 100, 12), (0, 0xFF, 0x2F, 0, 0)],
    [(0, 0xB1, 9, 100, 0), (0, 0xB1, 10, 64, 0), (0, 0xB1, 10, 127, 0), (0, 0xB1, 10, 100, 0),
     (6, 0x91, 36, 90, 24), (3, 0xB1, 1, 5, 0), (3, 0xB1, 9, 0, 0), (18, 0x81, 36, 0, 0),
     (0, 0xFF, 0x2F, 0, 0)],
    [(0, 0xB2, 17, 120, 0), (48, 0xB2, 16, 90, 0), (48, 0xB2, 17, 60, 0),
     (0, 0xFF, 0x2F, 0, 0)],
]

SOP_CONTROLLER_CODES = {7: 4, 9: 5, 10: 7, 16: 8, 17: 3}


def sop_event(delay, status, p1, p2, duration):
    out = le16(delay)
    kind = status & 0xF0
    if kind == 0x90:
        return out + bytes([2, p1]) + le16(duration)
    if kind == 0xB0:
        code = SOP_CONTROLLER_CODES.get(p1, 1)
        value = {0: 2, 64: 1, 127: 0}.get(p2, 1) if p1 == 10 else p2
        return out + bytes([code, value])
    if kind == 0xC0:
        return out + bytes([6, p1])
    return out + bytes([1, p1])


def sop_track(events):
    data = b"".join(sop_event(*e) for e in events)
    return le16(len(events)) + le32(len(data)) + data


def sop_header(file_name="", song_name="", percussive=0, ticks=12, beats=4, tempo=120,
               comment=""):
    return (b"sopepos" + bytes([0x00, 0x01, 0x00]) + text(file_name, 12, 13) +
            text(song_name, 30, 31) + bytes([percussive, 0, ticks, 0, beats, tempo]) +
            text(comment, 12, 13))


def sop_instrument(kind, short, long, data):
    size = 22 if kind == 0 else 11 if kind <= 10 else 0
    data = (list(data) + [0] * size)[:size]
    return bytes([kind]) + text(short, 8, 8) + text(long, 19, 19) + bytes(data)


def sop3():
    head = sop_header("SONG.SOP", "Three track song", ticks=24, tempo=100,
                      comment="A comment that is long")
    instruments = [sop_instrument(0, "Piano1", "Acoustic piano one", range(1, 24)),
                   sop_instrument(6, "Snare", "Snare drum", [10, 20, 30]),
                   sop_instrument(12, "LongName9", "", [7, 7, 7])]
    c = len(SOP_TRACKS) - 1
    return (head + bytes([c, len(instruments), 0]) + bytes([0, 1]) + b"".join(instruments) +
            b"".join(sop_track(t) for t in SOP_TRACKS))


def sop_empty():
    return sop_header() + bytes([0, 0, 0]) + sop_track([])


# ---------------------------------------------------------------- HERAD
# Events: (delay, status, parm1, parm2, value)
HERAD_TRACKS = [
    [(0, 0xC0, 3, 0, 0), (0, 0x90, 60, 100, 0), (200, 0x80, 60, 0, 0), (0, 0xE0, 0, 0, 8192),
     (0, 0xFF, 0x2F, 0, 0)],
    [(0, 0xB1, 7, 127, 0), (0, 0xD1, 64, 0, 0), (0, 0xA1, 48, 64, 0), (10, 0x91, 62, 80, 0),
     (96, 0x81, 62, 0, 0), (0, 0xF0, 0, 0, 0), (0, 0xFF, 0x2F, 0, 0)],
    [(0, 0x92, 64, 90, 0), (48, 0x82, 64, 64, 0), (1, 0xE2, 0, 0, 16383),
     (0, 0xFF, 0x2F, 0, 2)],
]


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def herad_event(track, event, instruments, version2):
    delay, status, p1, p2, value = event
    written = status & 0xF0 if instruments and track != 0 and status < 0xF0 else status
    out = vlq(delay) + bytes([written])
    kind = status & 0xF0
    if status >= 0xF0:
        return out + bytes([status]) * (value & 0xFF)
    if kind == 0x80:
        return out + (bytes([p1]) if version2 else bytes([p1, p2]))
    if kind in (0x90, 0xA0, 0xB0):
        return out + bytes([p1, p2])
    if kind in (0xC0, 0xD0):
        return out + bytes([p1])
    if instruments:
        return out + bytes([(value >> 7) & 0xFF])
    return out + bytes([value & 0x7F, (value >> 7) & 0x7F])


def herad(loop=(0, 0, 0), speed=0x0100, params=None, instruments=(), version2=False):
    head = bytearray(44) + le16(loop[0]) + le16(loop[1]) + le16(loop[2]) + le16(speed)
    if params is not None:
        head += bytes(params)
    out = bytearray(head)
    for t, events in enumerate(HERAD_TRACKS):
        out[2 + 2 * t:4 + 2 * t] = le16(len(out) - 2)
        for e in events:
            out += herad_event(t, e, bool(instruments), version2)
    out[0:2] = le16(len(out))
    for record in instruments:
        out += bytes((list(record) + [0] * 40)[:40])
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {
        "sop3.sop": sop3(),
        "sop_empty.sop": sop_empty(),
        "herad_plain.sdb": herad(),
        "herad_full.m32": herad(loop=(1, 4, 2), speed=0x0180, params=range(1, 33),
                                instruments=([0, 12, 7], [5, 6, 7, 8])),
        "herad_v2.ha2": herad(instruments=([1, 12, 7], [10, 12, 7]), version2=True),
    }
    for name, content in files.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)
        print(name, len(content), "bytes")


if __name__ == "__main__":
    main()
