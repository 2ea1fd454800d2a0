/*
 * Renders one MIDI file to a PNG from the command line. RunRenderCommand checks the form of the
 * arguments, makes an application if there is none, reads the file, applies the options, lets an
 * offscreen panel build the sheet and writes its picture. Problems end it with a line on standard
 * error and a code: 2 for the command line, 1 for the file, the picture or the writing. Meanwhile
 * TRenderDialogs serves as the dialog service, so its questions wait for no user.
 */
#include "viewer/RenderCommand.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "platform/core/ReplaceFile.h"
#include "ui/DialogService.h"
#include "viewer/layout/LayoutDump.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace clefwarden {

namespace {

constexpr int DefaultWidth = 1084;
constexpr int MinWidth = 100;
constexpr int MaxWidth = 8000;
// The largest picture made, in pixels of 4 bytes: 1 GiB.
constexpr qint64 MaxPicturePixels = qint64{1} << 28;

// The text repeats DefaultWidth, MinWidth and MaxWidth as plain numbers, so a change there must be
// made here too.
const char kRenderUsage[] =
    "Usage: Clefwarden --render FILE OUT.png [--width W] [name=value ...]\n"
    "  W is the sheet panel's width in pixels (100 to 8000, 1084 unless given); the names are\n"
    "  those of --dump layout.\n";

int RenderUsage(const QString& problem) {
  QTextStream err(stderr);
  err << problem << '\n' << kRenderUsage;
  return 2;
}

// Messages of the reading and the layout go to standard error; questions are answered No.
class TRenderDialogs : public ui::DialogService {
 public:
  // Registered for the object's lifetime, so leaving the render by a return or an exception unsets
  // it.
  TRenderDialogs() { ui::SetDialogService(this); }
  ~TRenderDialogs() override { ui::SetDialogService(nullptr); }
  void ShowMessage(const QString& text) override { QTextStream(stderr) << text << '\n'; }
  int ExecModal(QDialog&, const QString&) override { return 0; }
  QString OpenFile(const ui::FileDialogSpec&) override { return {}; }
  QString SaveFile(const ui::FileDialogSpec&) override { return {}; }
};

bool WritePng(const QImage& picture, const QString& path, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to memory first, so a failure here returns before the destination is touched.
  if (!picture.save(&buffer, "PNG")) {
    *error = QStringLiteral("the picture could not be encoded as PNG");
    return false;
  }
  return platform::ReplaceFile(path, bytes, error);
}

}  // namespace

std::optional<int> RunRenderCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--render") != 0) return std::nullopt;
  if (argc < 4)
    return RenderUsage(QStringLiteral("No file to render and no picture to write given."));
  const QString source = QFile::decodeName(argv[2]);
  const QString destination = QFile::decodeName(argv[3]);
  int width = DefaultWidth;
  QStringList optionArgs;
  for (int i = 4; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == u"--width") {
      bool ok = false;
      // Taking the value advances i past it; a trailing --width without one leaves ok false and
      // ends in the usage text.
      width = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]).toInt(&ok) : 0;
      if (!ok || width < MinWidth || width > MaxWidth)
        return RenderUsage(QStringLiteral("The width must be a whole number from %1 to %2.")
                               .arg(MinWidth)
                               .arg(MaxWidth));
    } else if (arg.indexOf(u'=') > 0) {
      // The name must not be empty, so "=5" counts as unknown. Options are collected here because
      // they are applied to a TMidiOptions built from the file.
      optionArgs << arg;
    } else {
      return RenderUsage(QStringLiteral("Unknown argument \"%1\".").arg(arg));
    }
  }

  // The panel is a widget: it needs an application, on the offscreen platform, never shown on
  // a screen.
  std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    // Qt reads the variable while the application is constructed, so it is set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps using the argument count and array it is given, so they must outlive it.
    static int appArgc = 1;
    static char name[] = "Clefwarden";
    static char* appArgv[] = {name, nullptr};
    app = std::make_unique<QApplication>(appArgc, appArgv);
  }
  TRenderDialogs dialogs;
  QTextStream err(stderr);
  try {
    TMidiFile file(source);
    if (!file.Valid()) {
      for (const TMidiMessage& m : file.Messages()) err << m.Text << '\n';
      err << "Not rendered: " << source << " is not a MIDI file with notes that can be read.\n";
      return 1;
    }
    TMidiOptions options(file);
    for (const QString& arg : optionArgs)
      if (const std::optional<QString> problem = ApplyLayoutOption(arg, options)) {
        err.flush();
        return RenderUsage(*problem);
      }
    for (const TMidiMessage& m : file.Messages()) err << m.Text << '\n';
    // Flushed now because the dialogs write to standard error through streams of their own, and
    // the order could otherwise change.
    err.flush();

    TMusicNotesPanel panel;
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.resize(width, PanelStartHeight);
    panel.show();
    panel.Notes().BuildScoreSheet(&file, &options);
    // A long song at a large width makes a sheet of many gigabytes: its size is weighed before
    // a pixel of it is made.
    const QSize size = panel.PictureSize();
    // The product is taken in 64 bits, as 8000 by 300000 overflows a 32-bit int. At 8000 wide the
    // limit allows a height of 33554.
    const bool fits = qint64{size.width()} * size.height() <= MaxPicturePixels;
    const QImage picture = fits ? panel.Picture() : QImage();
    if (picture.isNull()) {
      err << "Not rendered: the sheet of " << source << " is too large for one picture.\n";
      return 1;
    }
    if (QString reason; !WritePng(picture, destination, &reason)) {
      err << "Could not write " << destination << ": " << reason << ".\n";
      return 1;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, its base, which would report a failed read instead.
    err << "Not rendered: there is not enough memory for the sheet of " << source << ".\n";
    return 1;
  } catch (const std::exception& e) {
    err << "Could not read " << source << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace clefwarden
