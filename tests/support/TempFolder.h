// A temporary program folder for one test: files are written there, never beside the test binary.
#pragma once

#include "AppPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TempProgramFolder {
  public:
    TempProgramFolder() { AppPaths::setProgramFolder(dir_.path()); }
    ~TempProgramFolder() { AppPaths::setProgramFolder(QString()); }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

    // Writes bytes to a file below the folder, creating the folders on the way.
    void write(const QString& relative, const QByteArray& bytes) const {
        const QString full = file(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QByteArray read(const QString& relative) const {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
};
