#!/usr/bin/env python3
"""Writes the playback reader's fixture files byte by byte (no MIDI library involved).

zentrillo_export.mid: laid out as Zentrillo exports a song: format 1, division 96, six tracks
(conductor, four melodic tracks, percussion on channel 10), running status, every track ending
with FF 2F 00 at delta 0.
tempo_two_tracks.mid: format 1, division 480, tempo changes in the conductor track and in the
second track, so that reading order and tick order differ.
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


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def track(events):
    data = b"".join(vlq(delta) + body for delta, body in events)
    return b"MTrk" + len(data).to_bytes(4, "big") + data


def smf(fmt, division, tracks):
    return (b"MThd" + (6).to_bytes(4, "big") + fmt.to_bytes(2, "big") +
            len(tracks).to_bytes(2, "big") + division.to_bytes(2, "big") + b"".join(tracks))


EOT = meta(0x2F, b"")


def tempo(us):
    return meta(0x51, us.to_bytes(3, "big"))


def melodic(channel, name, program, notes):
    """notes: (step, key, steps long) on a grid of sixteenths (24 ticks at division 96)."""
    events = [(0, meta(0x21, b"\x00")), (0, meta(0x03, name)),
              (0, bytes([0xC0 | channel, program])),
              (0, bytes([0xB0 | channel, 7, 100])), (0, bytes([10, 64])), (0, bytes([11, 127]))]
    timeline = []
    for step, key, length in notes:
        timeline.append((step * 24, 1, key))
        timeline.append(((step + length) * 24, 0, key))
    timeline.sort()
    now = 0
    status_written = False
    for tick, on, key in timeline:
        body = bytes([key, 100 if on else 0])
        if not status_written:
            body = bytes([0x90 | channel]) + body
            status_written = True
        events.append((tick - now, body))
        now = tick
    events.append((0, EOT))
    return track(events)


def zentrillo_export():
    conductor = track([(0, meta(0x21, b"\x00")), (0, meta(0x03, b"Demo song")),
                       (0, meta(0x02, b"Zentrillo")), (0, meta(0x58, bytes([4, 2, 24, 8]))),
                       (0, meta(0x59, bytes([0, 0]))), (0, tempo(round(60000000 / 110))),
                       (0, EOT)])
    lead = melodic(0, b"Melody", 0, [(0, 60, 2), (2, 62, 2), (4, 64, 4), (8, 67, 8), (16, 65, 16)])
    picked = melodic(1, b"Picking", 24, [(0, 48, 1), (4, 52, 1), (8, 55, 1), (12, 52, 1)])
    chords = melodic(2, b"Chords", 48, [(0, 60, 16), (0, 64, 16), (0, 67, 16)])
    bass = melodic(3, b"Bass", 33, [])
    drums = [(0, meta(0x21, b"\x00")), (0, meta(0x03, b"Percussion")), (0, bytes([0xC9, 0])),
             (0, bytes([0xB9, 7, 90])), (0, bytes([10, 64])), (0, bytes([11, 127])),
             (0, bytes([91, 100])), (0, bytes([93, 0]))]
    now = 0
    first = True
    for step in range(0, 32, 4):
        tick = step * 24
        drums.append((tick - now, (bytes([0x99]) if first else b"") + bytes([36, 110])))
        drums.append((12, bytes([36, 0])))
        first = False
        now = tick + 12
    drums.append((0, EOT))
    return smf(1, 96, [conductor, lead, picked, chords, bass, track(drums)])


def tempo_two_tracks():
    conductor = track([(0, tempo(500000)), (1920, tempo(400000)), (0, EOT)])
    notes = track([(0, meta(0x03, b"Notes")), (0, bytes([0x90, 60, 90])), (480, bytes([60, 0])),
                   (480, tempo(750000)), (480, bytes([62, 90])), (960, bytes([62, 0])),
                   (0, bytes([64, 90])), (600, bytes([64, 0])), (840, bytes([65, 90])),
                   (0, bytes([0x80, 65, 0])), (0, EOT)])
    return smf(1, 480, [conductor, notes])


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, data in (("zentrillo_export.mid", zentrillo_export()),
                       ("tempo_two_tracks.mid", tempo_two_tracks())):
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)
