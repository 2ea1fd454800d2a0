#!/usr/bin/env python3
"""Writes the MIDI file tool's golden files byte by byte (no MIDI library involved).

The song is the one tests/midiexport/SmallSong.h builds through the tool's editor:
track 0: port 0, an empty text event, the name "Small song", tempo 600000, time signature 6/8;
track 1 "Piano" on channel 2 (nibble 1): program 5, volume 127, pan 64 by running status, two
note-ons (the second by running status), their note-offs 200 ticks later, a pitch bend at the
centre 16384 ticks later, a GM-on SysEx and a short SysEx without its F7, then Reset All
Controllers, which carries its status again after the SysEx.

small.mid  format 1, division 96, both tracks
small.rmi  small.mid inside a RIFF "RMID" form
small.raw  the track data of track 1, as inside its "MTrk" chunk
small.syx  the SysEx messages of track 1, each ended with F7
"""
import os


def vlq(n):
    assert n >= 0
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def data(events):
    return b"".join(vlq(delta) + body for delta, body in events)


def chunk(events):
    body = data(events)
    return b"MTrk" + len(body).to_bytes(4, "big") + body


CONDUCTOR = [
    (0, bytes([0xFF, 0x21, 0x01, 0x00])),
    (0, bytes([0xFF, 0x01, 0x00])),
    (0, bytes([0xFF, 0x03, 0x0A]) + b"Small song"),
    (0, bytes([0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0])),
    (0, bytes([0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08])),
    (0, bytes([0xFF, 0x2F, 0x00])),
]

PIANO = [
    (0, bytes([0xC1, 0x05])),
    (0, bytes([0xB1, 0x07, 0x7F])),
    (0, bytes([0x0A, 0x40])),
    (0, bytes([0x91, 0x3C, 0x64])),
    (0, bytes([0x40, 0x64])),
    (200, bytes([0x81, 0x3C, 0x00])),
    (0, bytes([0x40, 0x00])),
    (16384, bytes([0xE1, 0x00, 0x40])),
    (0, bytes([0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7])),
    (0, bytes([0xF0, 0x02, 0x41, 0x10])),
    (0, bytes([0xB1, 0x79, 0x00])),
    (0, bytes([0xFF, 0x2F, 0x00])),
]


def smf():
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + \
        (2).to_bytes(2, "big") + (96).to_bytes(2, "big")
    return header + chunk(CONDUCTOR) + chunk(PIANO)


def rmi(midi):
    body = b"RMID" + b"data" + len(midi).to_bytes(4, "little") + midi
    if len(midi) % 2:
        body += b"\x00"
    return b"RIFF" + len(body).to_bytes(4, "little") + body


SYX = bytes([0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xF0, 0x41, 0x10, 0xF7])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    midi = smf()
    files = {"small.mid": midi, "small.rmi": rmi(midi), "small.raw": data(PIANO),
             "small.syx": SYX}
    for name, content in files.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)
        print(name, len(content), "bytes")


if __name__ == "__main__":
    main()
