#pragma once
// What the data generator writes into a data folder, file by file: the 66 beat-library
// presets under DrumBeats1 .. DrumBeats7, the demo songs and the quick-start document.
#include <QByteArray>
#include <QString>
#include <vector>

namespace make_data {

struct DataFile {
  QString path;  // relative to the data folder
  QByteArray bytes;
};

// The presets and the demo songs, in a fixed order, as the project writer writes them.
std::vector<DataFile> ProjectFiles();

// The quick-start document rendered from its HTML source as a PDF. Needs a QGuiApplication.
QByteArray QuickStartPdf(const QString& html);

inline const QString kQuickStartName = QStringLiteral("ZentrilloQuickStart.pdf");

}  // namespace make_data
