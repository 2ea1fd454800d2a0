#pragma once
// Hands an exported song to the score program: the one-line MIDI list file that names the MIDI
// file, and the start of the score program once any copy of it that runs has ended.
//
// A running score program is asked to end (SIGTERM, which closes it as its window's close
// does: it may first ask its user to save, and save into the song's file). What comes next
// waits on a poll timer until no process runs the program any more, so the GUI thread never
// waits. A copy that stays (its user kept it open and said so in the hand-off folder, or it has
// not gone within a long limit) is left alone, and what was to come next is given up.
// GUI thread only.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace midiexport {

// "Cannot create file "<path>". <reason>", the reason left out when none is known.
QString CannotCreateMessage(const QString& path, const QString& reason);

class ScoreViewer : public QObject {
 public:
  explicit ScoreViewer(QObject* parent, QString program);

  // The score program's executable; tests point it at a copy of their own.
  const QString& Program() const { return program_; }
  void SetProgram(const QString& path) { program_ = path; }

  // Asks every running copy of the score program to end.
  void EndRunning();
  // Asks every running copy to end, then runs `ended` once none runs: at once when none ran.
  // When a copy stays, `kept` runs instead. The copies report that they stay through the
  // hand-off folder `handOffFolder` (the program's temporary folder); without one, only the
  // limit ends the wait.
  void AfterEnded(const QString& handOffFolder, std::function<void()> ended,
                  std::function<void()> kept);
  // Ends a running copy and starts the program anew once it has gone. With a list file given,
  // the program starts only when that file exists then; else, and when the program cannot be
  // started, "Unable to view music notation" is shown.
  void Open(const QString& listFile = {});
  // Something waits for an old copy to end.
  bool Pending() const { return poll_.isActive(); }
  // Gives up what waits; nothing of it runs.
  void Cancel();

 private:
  bool Running() const;
  void Step();
  void Start(const QString& listFile);

  QString program_;
  QString keptFile_;  // the word of a copy that stays; empty when none is looked for
  std::function<void()> ended_;
  std::function<void()> kept_;
  QTimer poll_;
  int waited_ = 0;  // poll steps since the request
};

}  // namespace midiexport
