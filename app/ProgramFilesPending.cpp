// Stand-ins for saving and opening program files until the program file unit is part of the
// program: they leave the list as it is.
#include "MainForm.h"

void TMainFrm::SaveData(const QString&) {}

void TMainFrm::OpenData(const QString&) {}
