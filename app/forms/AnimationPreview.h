// The preview file of an animation item, shared by the windows that play one.
#pragma once

#include <QString>

// program folder + "videos\Animation\" + "Green\" (reversed) or "White\" + the device number of
// offered animation n (AnimNumbers[n - 1], n being ProgramName read as a whole number) + ".swf".
// Empty when ProgramName names no offered animation.
QString AnimationPreviewFile(const QString& ProgramName, bool ProgramReversed);
