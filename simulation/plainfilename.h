#pragma once

#include <QString>

// Names that come from configuration files (alarm clips, start-up clips, configurations to
// switch to) are joined to a folder. Only a plain file name may be joined: no folder
// separator and no "..", so nothing is ever read from outside that folder.
bool isPlainFileName(const QString &name);
