#include "tools/make-data/MakeData.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "compose/generators/DrumBeatList.h"
#include "project/format/ProjectWriter.h"
#include "shell/DemoProjectNames.h"
#include "tools/make-data/DemoSongs.h"
#include "tools/make-data/Grooves.h"

namespace make_data {

std::vector<DataFile> ProjectFiles() {
  namespace gen = compose::generators;
  std::vector<DataFile> files;
  for (int list = 1; list <= gen::kDrumBeatLists; ++list) {
    const int n = static_cast<int>(gen::DrumBeatStyleOf(list).items.size());
    for (int item = 1; item <= n; ++item)
      files.push_back({QString::fromStdString(gen::DrumBeatFile(list, item)),
                       project::WriteProjectBytes(DrumBeatPreset(list, item))});
  }
  for (const char* name : shell::kDemoProjects)
    files.push_back({QString::fromUtf8(name) + QStringLiteral(".ztl"),
                     project::WriteProjectBytes(DemoSong(QString::fromUtf8(name)))});
  return files;
}

QByteArray QuickStartPdf(const QString& html) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setTitle(QStringLiteral("Zentrillo quick start"));
    pdf.setCreator(QStringLiteral("Zentrillo"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&pdf);
  }
  return bytes;
}

}  // namespace make_data
