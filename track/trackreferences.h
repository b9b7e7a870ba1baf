#pragma once

#include "track/pipelinesettings.h"
#include "track/tracksample.h"
#include "track/trackvaluestore.h"

#include <optional>

// The operations that move a track's references: the plot's Zero, Ground and Course tools,
// the logbook's edits and the wind view's estimate. Each writes its stored value at once and
// updates the track it is given; the main window's members of the same names forward here and
// do the rest (view range, zoom history, cursor, signals, tool selection, other tracks), as
// each function says. x is a plot time (trackTime, s).

// Makes the sample at x (sampleAtTime: interpolated, clamped to the ends) the exit: writes
// "exit" = its time, and subtracts its trackTime, east, north, distance2D and distance3D from
// those of every sample. Returns the time shift, that sample's old trackTime (x itself within
// the track), for the caller to subtract from both ends of the cursor mark, of every range in
// both zoom stacks and of the view range, so the view shows the same stretch of flight.
// Nothing, and nothing written, for an empty track. Other shown tracks keep their own exit.
std::optional<double> setExitAt(TrackData &track, const QString &trackName, double x,
                                TrackValueStore &values);

// Makes the hMSL at x the ground: writes "ground" (3 decimals) and sets elevation on the track.
// Returns that ground elevation, for the caller to apply with applyGroundElevation() to every
// shown track of the same name; nothing for an empty track.
std::optional<double> setGroundAt(TrackData &track, const QString &trackName, double x,
                                  TrackValueStore &values);

// Makes the heading at x the course reference: writes "course" = that heading (5 decimals) and
// subtracts the course at x from every sample's course. Returns the reference written;
// nothing for an empty track.
std::optional<double> setCourseAt(TrackData &track, const QString &trackName, double x,
                                  TrackValueStore &values);

// Writes "ground" = elevation (3 decimals). The caller applies applyGroundElevation(track,
// elevation) to the loaded track when it is trackName and to every shown track of that name.
// Returns whether the store took the value.
bool setTrackGround(const QString &trackName, double elevation, TrackValueStore &values);

// Keeps the speed of trackWind() and turns the wind to blow from `degrees`; writes "wind_e" and
// "wind_n" (2 decimals). The caller then runs recomputeDerived() on the loaded track when it is
// trackName and on every shown track of that name. Returns whether the store took both values.
bool setTrackWindDirection(const QString &trackName, double degrees, TrackValueStore &values,
                           const PipelineSettings &settings);

// Keeps the direction of windSummary() and sets the speed; otherwise as setTrackWindDirection.
bool setTrackWindSpeed(const QString &trackName, double speed, TrackValueStore &values,
                       const PipelineSettings &settings);

// The wind view's estimate for the loaded track: writes "wind_e" = east and "wind_n" = north
// (2 decimals). The caller then runs recomputeDerived() on the loaded track and on every shown
// track, each with its own name. Returns whether the store took both values.
bool setWind(const QString &trackName, double east, double north, TrackValueStore &values);

// Recomputes what the wind and the wind-adjustment switch decide (computeDerived, store off),
// with settings.windAdjustment holding the switch's new state: after a wind edit, and for the
// toggle, on the loaded track and every shown track, each with its own name.
void recomputeDerived(TrackData &track, const QString &trackName, TrackValueStore &values,
                      const PipelineSettings &settings);
