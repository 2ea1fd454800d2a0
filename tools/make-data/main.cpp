// Writes the program's data files: zt_make_data <data folder> [<quick-start HTML>]. With the
// HTML source it also renders the quick-start PDF. The files are written only where they differ
// from what the folder holds.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

#include "platform/core/ReplaceFile.h"
#include "tools/make-data/MakeData.h"

namespace {

bool WriteIfChanged(const QDir& root, const QString& relative, const QByteArray& bytes) {
  const QString path = root.filePath(relative);
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes) return true;
  old.close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString error;
  if (platform::ReplaceFile(path, bytes, &error)) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: zt_make_data <data folder> [<quick-start HTML>]\n");
    return 2;
  }
  const QDir root(args.at(1));
  bool ok = true;
  for (const make_data::DataFile& file : make_data::ProjectFiles())
    ok = WriteIfChanged(root, file.path, file.bytes) && ok;
  if (args.size() > 2) {
    QFile html(args.at(2));
    if (!html.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(2)), qPrintable(html.errorString()));
      return 1;
    }
    const QByteArray pdf = make_data::QuickStartPdf(QString::fromUtf8(html.readAll()));
    ok = WriteIfChanged(root, make_data::kQuickStartName, pdf) && ok;
  }
  return ok ? 0 : 1;
}
