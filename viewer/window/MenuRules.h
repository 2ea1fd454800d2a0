#pragma once
// What the window's View, Track and Notes menus compute, apart from the menus: the captions of
// per-file items, the key items in menu order, the window width for a zoom, and which of the
// player's tracks play a note track of the sheet.
#include <QString>
#include <array>
#include <vector>

namespace clefwarden {

class TMidiFile;
class TMidiTrack;
namespace playback {
class TMidiFile3;
}

// "Track 1 (Acoustic Grand Piano)": the track's number from 1 and its instrument.
QString TrackCaption(int index, const TMidiTrack& track);

// The tags of the key items in menu order: sharps from 0 to 5, then flats from 1 to 6 as
// negative numbers.
inline constexpr std::array<int, 12> kKeyTags = {0, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5, -6};
// The key signature's name for a tag, "C major, A minor" for 0.
QString KeyCaption(int tag);
// The note scale of the key's major tonic.
int KeyNoteScale(int tag);

// "480 pulses (Default)" or "240 pulses".
QString MeasureLengthCaption(int length, bool isDefault);
// "6/8 (Default)" or "3/4".
QString TimeSigCaption(int numerator, int denominator, bool isDefault);

// The window's width for a zoom: the page width at that zoom, the window's sides and the sheet
// panel's margins, within the work area's width and never below `minWidth`, the narrowest the
// window's controls allow.
int ZoomedWindowWidth(double zoom, int sideWidth, int workAreaWidth, int minWidth);
// The zoom that a window of that width shows.
double WindowZoom(int windowWidth, int sideWidth);

// The player's tracks (indices in its file) that play note track `index` of the sheet's file.
// Both readers keep a file's chunks in order, so a chunk's number finds its track; a file of
// one chunk is split by channel by both, in orders of their own, so there the channels of the
// track's notes find the player's tracks.
std::vector<int> PlayerTracksOf(const TMidiFile& score, int index,
                                const playback::TMidiFile3& played);

}  // namespace clefwarden

namespace clefwarden::captions {

// The two-state items name the action their next click takes.
inline const QString kHideToolPanel = QStringLiteral("Hide tool panel");
inline const QString kViewToolPanel = QStringLiteral("View tool panel");
inline const QString kHideMeasures = QStringLiteral("Hide measures without lyrics");
inline const QString kViewMeasures = QStringLiteral("View measures without lyrics");
inline const QString kShowNumbers = QStringLiteral("Show measure numbers");
inline const QString kHideNumbers = QStringLiteral("Hide measure numbers");
inline const QString kNoLyricTracks = QStringLiteral("No tracks with lyrics.");
inline const QString kNoFile = QStringLiteral("No MIDI file opened.");

}  // namespace clefwarden::captions
