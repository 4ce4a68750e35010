// Every file the program uses is addressed relative to the folder of its executable.
// This is the one place that decides what that folder is, and how a Windows-style
// relative path ("language\ENGLISH\English.ini") is found on a case-sensitive file system.
#pragma once

#include <QString>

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

} // namespace AppPaths
