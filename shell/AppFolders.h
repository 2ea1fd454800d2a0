#pragma once
#include <QDir>
#include <QString>

#include "common/ScoreHandOff.h"
#include "platform/core/Folders.h"

// The fixed folders and files of Zentrillo under the platform's base folders.
struct AppFolders {
  QString publicRoot;     // the public data folder
  QString publicDir;      // <public>/Zentrillo72: the score view's MIDI file
  QString propertiesDir;  // <public>/XKRegistration
  QString propertiesFile;
  QString tempDir;  // <temp>/Zentrillo72
  QString demoDir;  // <music>/Zentrillo72

  static AppFolders For(const QString& systemTemp, const QString& music) {
    AppFolders f;
    f.publicRoot = platform::PublicFolder();
    f.publicDir = QDir(f.publicRoot).filePath(QStringLiteral("Zentrillo72"));
    f.propertiesDir = QDir(f.publicRoot).filePath(QStringLiteral("XKRegistration"));
    f.propertiesFile = QDir(f.propertiesDir).filePath(QStringLiteral("Zentrillo72Properties"));
    f.tempDir = score_handoff::HandOffFolder(systemTemp);  // shared with the score program
    f.demoDir = QDir(music).filePath(QStringLiteral("Zentrillo72"));
    return f;
  }
};
