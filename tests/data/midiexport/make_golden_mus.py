#!/usr/bin/env python3
"""Writes the golden files of the MIDI file tool's AdLib MUS, IMS and SND writers, byte by byte.

The song is the one tests/midiexport/MusWriterTest.cpp builds: one track with a program, a
volume, two notes (the second by running status), their note-offs after 300 ticks, a pitch
bend after 239, a tempo change without its F7, a song position, a text, a tempo and the end of
the song after 480 ticks.

mus_empty.mus  the header alone: an empty track, every total 0, version 1, ID 0, no name,
               beats per measure 2 (not given), percussive, bend range 1, basic tempo 96
mus_short.mus  the song: version 1, ID 7, "Short song", 120 ticks a beat, 4 beats a measure,
               melodic, bend range 2, basic tempo 96
mus_short.snd  its bank: "Piano" with the words 0 to 27, "Steel Guitar" (cut to 8 bytes) with
               1 2 x (1, 2 and 26 zeros); the third name has no data and ends the bank
ims_short.ims  the song as IMS: the same header and data, then the trailer of the two names
"""
import os
import struct


def delay(ticks):
    return b"\xF8" * (ticks // 240) + bytes([ticks % 240])


EVENTS = [
    (0, bytes([0xC0, 0x05])),
    (0, bytes([0xA0, 0x64])),
    (0, bytes([0x90, 0x3C, 0x64])),
    (0, bytes([0x40, 0x64])),                     # running status
    (300, bytes([0x80, 0x3C, 0x00])),
    (0, bytes([0x80, 0x40, 0x00])),               # repeated, but not flagged
    (239, bytes([0xE0, 0x00, 0x40])),             # 8192, low part first
    (0, bytes([0xF0, 0x7F, 0x00, 0x02, 0x00, 0xF7])),  # F7 added
    (0, bytes([0xF2, 0x01, 0x48])),               # 200, high part first
    (0, bytes([0xFF, 0x03, 0x02]) + b"Hi"),
    (0, bytes([0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0])),
    (480, bytes([0xFC])),
]


def header(version, ident, name, tpb, bpm, ticks, size, commands, percussive, bend, tempo):
    out = struct.pack("<HI", version, ident)
    out += name.encode("cp1252")[:29].ljust(30, b"\0")
    out += bytes([tpb, bpm]) + struct.pack("<III", ticks, size, commands) + bytes(8)
    out += bytes([percussive, bend]) + struct.pack("<H", tempo) + bytes(8)
    assert len(out) == 70
    return out


def song_data():
    return b"".join(delay(d) + body for d, body in EVENTS)


def song_header():
    data = song_data()
    ticks = sum(d for d, _ in EVENTS)
    commands = sum(1 + d // 240 for d, _ in EVENTS)
    return header(1, 7, "Short song", 120, 4, ticks, len(data), commands, 0, 2, 96)


def name_field(name):
    return name.encode("cp1252")[:8].ljust(9, b"\0")


def bank():
    names = ["Piano", "Steel Guitar"]
    words = [list(range(28)), [1, 2] + [0] * 26]
    out = struct.pack("<HHH", 1, len(names), 9 * len(names) + 6)
    out += b"".join(name_field(n) for n in names)
    out += b"".join(struct.pack("<28H", *w) for w in words)
    return out


def ims_trailer():
    names = ["Piano", "Steel Guitar"]
    return struct.pack("<HH", 0x7777, len(names)) + b"".join(name_field(n) for n in names)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {
        "mus_empty.mus": header(1, 0, "", 120, 2, 0, 0, 0, 1, 1, 96),
        "mus_short.mus": song_header() + song_data(),
        "mus_short.snd": bank(),
        "ims_short.ims": song_header() + song_data() + ims_trailer(),
    }
    for name, content in files.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)
        print(name, len(content), "bytes")


if __name__ == "__main__":
    main()
