#pragma once

#include <QString>

#include <functional>

// Set-up shared by the benchmarks that run the main window.

// Points HOME and the XDG folders at `home`, so a run never reads or writes the user's
// settings, logbook or documents, and starts Qt offscreen (unless a platform is set) with the
// map's web engine as the tests run it: software rendering, and no sandbox or GPU unless other
// flags are set (it will not start as root with its sandbox). Call before the application.
void prepareWindowBenchEnvironment(const QString &home);

// Writes the generated one-hour 10 Hz track into `folder`; its path, or empty on failure.
QString writeHourTrack(const QString &folder);

// Runs the event loop until done() holds or the time is up; whether it holds.
bool waitFor(const std::function<bool()> &done, int milliseconds = 30000);
