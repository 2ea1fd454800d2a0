#pragma once
// What the song that is open had in its file, kept from the open to the close so that a save
// writes back what the song refers to even where the program could not use it now: an audio
// file or sample that is not there, a number out of range, the lines the window never takes
// back (the selected channel, the devices), and a lyrics file that could not be read, which a
// save never replaces or removes.
//
// GUI thread only.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "project/format/ProjectFiles.h"

class TFormMain;

struct TProjectBaseline {
  std::shared_ptr<const project::LineBaseline> lines;  // the project file, either format
  // The chord modes the window had right after the open or save: the older format keeps none,
  // so a song opened from it shows whatever modes were set before.
  std::optional<std::array<int, 5>> chordTags;
  QString unreadableLyrics;  // a lyrics file that exists but could not be read
};

namespace project {

// The song just opened from a project file of `fileLines`; `windowLines` are the lines the
// window gives for it now, in the writer's form of the same format.
void RememberOpened(TFormMain& f, const QStringList& fileLines, const QStringList& windowLines);
// A save wrote `fileLines` for the window's `windowLines`: the next save starts from there.
void RememberSaved(TFormMain& f, const QStringList& fileLines, const QStringList& windowLines);
// The song is closed: nothing of its file is kept.
void ForgetOpened(TFormMain& f);
std::shared_ptr<const LineBaseline> OpenedLines(const TFormMain& f);
// The chord modes of tracks 1 to 4 (index 1..4) at the last open or save, if any.
std::optional<std::array<int, 5>> OpenedChordTags(const TFormMain& f);

// A lyrics file that exists but could not be read: no save replaces or removes it.
void RememberUnreadableLyrics(TFormMain& f, const QString& path);
bool IsUnreadableLyrics(const TFormMain& f, const QString& path);

}  // namespace project
