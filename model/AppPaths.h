// Every file the program uses is addressed relative to the folder of its executable.
// This is the one place that decides what that folder is, and how a Windows-style
// relative path ("language\ENGLISH\English.ini") is found on a case-sensitive file system.
//
// Two folders: the program folder holds what was installed and is only read; the user folder
// holds what the program writes (settings, registrations, saved programs, unpacked upgrades, and
// the animation lists and previews an upgrade installs). They are the same folder when the user
// may write the program folder and it is no installed copy (a build tree, a checkout). An
// installed copy (cmake --install, the Debian package: the file INSTALLED lies beside the
// program), or a folder the user cannot write, gets the user's own data folder instead, filled
// from the installed copy, so that installing again never undoes what the user or an upgrade wrote.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace AppPaths {

// The program folder, with a trailing '/'. The executable's folder unless a test set another.
QString programFolder();

// Points the program folder elsewhere (tests); an empty folder goes back to the executable's.
void setProgramFolder(const QString& folder);

// Resolves a path relative to the program folder. '\' and '/' both separate components, and
// each component is matched against what exists ignoring letter case, as Windows does. The
// components that do not exist yet are kept as given, so the result can be used to create them.
QString resolve(const QString& relative);

// The same, relative to any folder.
QString resolveIn(const QString& base, const QString& relative);

// The folder of the files the program writes, with a trailing '/': the program folder when the
// user may write it and it is no installed copy, else the user's data folder
// (QStandardPaths::AppDataLocation), unless that could not be made (userFolderUnavailable()).
// A test may name it; an empty folder goes back to that choice.
QString userFolder();
void setUserFolder(const QString& folder);

// True when the user folder is not the program folder.
bool separateUserFolder();

// Resolves a path of the files the program writes (CrossConfig.ini, Register\, Data\, UpGrade\,
// language\<LANG>\Animation.txt, videos\) relative to the user folder, as resolve() does.
QString resolveUser(const QString& relative);

// Creates a folder with its missing parents. Empty when the folder is there afterwards, else one
// line that names the folder and why it could not be made (the why alone in *reason).
QString makeFolder(const QString& folder, QString* reason = nullptr);

// A problem met while the user folder was prepared. It is told once the main window has read
// the user's language, so it keeps what happened and is put into words only when told.
struct FolderProblem {
    QString path;          // the folder that could not be made, or the file that could not be copied
    QString target;        // where that file was to go; empty for a folder
    QString reason;        // the system's words for what went wrong
    bool inTheWay = false; // a file of the folder's name stands where the folder should be

    // One line in the language read last.
    QString text() const;
};

// With a separate user folder: creates it and copies from the program folder whatever of the
// written files it lacks (so the first start gets the installed settings, lists and previews,
// and later starts keep what the user and the upgrades changed). Each copy is written under a
// temporary name and renamed only once it is complete on the disk, so a copy that fails leaves
// no file, and the next start copies it again. Nothing in the program folder is changed.
// When the user folder cannot be made at all, the program reads the installed copy's files
// instead for this run (userFolderUnavailable()). Returns the problems; empty when all went
// well or nothing was to be done.
QList<FolderProblem> prepareUserFolder();

// True after prepareUserFolder could not make the user folder: userFolder() is then the program
// folder, so that the settings and the animation lists are read from the installed copy.
bool userFolderUnavailable();

} // namespace AppPaths
