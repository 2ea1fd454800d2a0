#include "project/ProjectBaseline.h"

#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>

#include "project/format/ProjectValue.h"
#include "project/oldformat/OldProjectFile.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

namespace {

TProjectBaseline& BaselineOf(TFormMain& f) {
  if (!f.ProjectBaseline) f.ProjectBaseline = std::make_shared<TProjectBaseline>();
  return *f.ProjectBaseline;
}

// The line of the file that a close button lets go: the user closed what it named, so the
// next save writes what the window holds (nothing) in its place.
void Forget(TFormMain& f, int projectLine, int oldLine) {
  if (!f.ProjectBaseline || !f.ProjectBaseline->lines) return;
  auto lines = std::make_shared<project::LineBaseline>(*f.ProjectBaseline->lines);
  const int l = lines->fileLines.size() == oldformat::kLineCount ? oldLine : projectLine;
  if (l < 0 || l >= lines->fileLines.size() || l >= lines->windowLines.size()) return;
  lines->fileLines[l] = lines->windowLines.at(l);
  f.ProjectBaseline->lines = std::move(lines);
}

// A click of the user on the audio file's or a sample's close button.
class CloseClicks : public QObject {
 public:
  CloseClicks(TFormMain* form, int projectLine, int oldLine, QObject* parent)
      : QObject(parent), form_(form), projectLine_(projectLine), oldLine_(oldLine) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      auto* widget = qobject_cast<QWidget*>(watched);
      if (mouse->button() == Qt::LeftButton && widget &&
          widget->rect().contains(mouse->position().toPoint()))
        Forget(*form_, projectLine_, oldLine_);
    }
    return false;
  }

 private:
  TFormMain* form_;
  int projectLine_;
  int oldLine_;
};

void WatchCloseButtons(TFormMain& f) {
  const struct {
    ui::TSpeedButton* button;
    int projectLine;
    int oldLine;
  } watched[] = {
      {f.SpBtnCloseA, project::line::kAudioFile, oldformat::line::kAudioFile},
      {f.SpBtnCloseWave[9], project::line::kSample9, -1},
      {f.SpBtnCloseWave[10], project::line::kSample10, -1},
  };
  for (const auto& w : watched) {
    if (!w.button || w.button->property("zt-close-watched").toBool()) continue;
    w.button->setProperty("zt-close-watched", true);
    w.button->installEventFilter(new CloseClicks(&f, w.projectLine, w.oldLine, w.button));
  }
}

}  // namespace

namespace project {

void RememberOpened(TFormMain& f, const QStringList& fileLines, const QStringList& windowLines) {
  BaselineOf(f).lines = std::make_shared<const LineBaseline>(LineBaseline{fileLines, windowLines});
  std::array<int, 5> tags{};
  for (int t = 1; t <= 4; ++t) tags[t] = f.Song.Settings.melodic[t].chord;
  BaselineOf(f).chordTags = tags;
  WatchCloseButtons(f);
}

void RememberSaved(TFormMain& f, const QStringList& fileLines, const QStringList& windowLines) {
  RememberOpened(f, fileLines, windowLines);
}

void ForgetOpened(TFormMain& f) {
  f.ProjectBaseline.reset();
}

std::shared_ptr<const LineBaseline> OpenedLines(const TFormMain& f) {
  return f.ProjectBaseline ? f.ProjectBaseline->lines : nullptr;
}

std::optional<std::array<int, 5>> OpenedChordTags(const TFormMain& f) {
  return f.ProjectBaseline ? f.ProjectBaseline->chordTags : std::nullopt;
}

void RememberUnreadableLyrics(TFormMain& f, const QString& path) {
  BaselineOf(f).unreadableLyrics = path;
}

bool IsUnreadableLyrics(const TFormMain& f, const QString& path) {
  return f.ProjectBaseline && !f.ProjectBaseline->unreadableLyrics.isEmpty() &&
         QFileInfo(f.ProjectBaseline->unreadableLyrics) == QFileInfo(path);
}

}  // namespace project
