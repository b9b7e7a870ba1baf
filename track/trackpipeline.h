#pragma once

#include "track/flightquantities.h"
#include "track/pipelinesettings.h"
#include "track/tracksample.h"
#include "track/trackvaluestore.h"

// The derived-quantity pipeline. It runs once per reading of a track, in this order:
//   applyGround, computeAccelerations, applyExit, computeDerived (which ends with computeAero).
// With `store` set (an import) the steps write the references they used ("ground", "exit",
// "wind_e", "wind_n", "course") into `values`, so that every later reading reproduces them
// whatever the settings are then. An empty track passes through every step unchanged and
// nothing is written for it.

// Ground elevation G = the stored "ground"; else settings.fixedReference when
// settings.groundReference is not 0; else the hMSL of the last sample (the landing place).
// Writes "ground" (3 decimals) when `store`; elevation = hMSL - G on every sample.
void applyGround(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                 const PipelineSettings &settings);

// elevation = hMSL - ground on every sample.
void applyGroundElevation(TrackData &track, double ground);

// accForward, accRight, accDown, accMagnitude from the regression slopes of the
// ground-relative velocities. Runs while trackTime still counts from the first sample.
// A sample without horizontal speed gets non-finite accForward and accRight. `threads` as in
// PipelineSettings.
void computeAccelerations(TrackData &track, int threads = 0);

// Exit instant E = the stored "exit"; when there is none, or its text does not parse, the first
// crossing of a sink rate of g (between two valid times) whose interpolated vAcc is at most
// 10 m and accDown at least 0.2 g, moved back by the time needed to reach that sink rate;
// without such a crossing, the first sample's time. Writes "exit" when `store`, unless E
// comes from a first time that does not parse; trackTime = (time - E) in seconds.
void applyExit(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
               const PipelineSettings &settings);

// Wind, air-relative velocities, planar positions and path lengths from the exit, heading
// (unwrapped), cAcc, course, curvature, acceleration, courseRate, then computeAero. Writes
// "wind_e", "wind_n" and "course" when `store`. Also the recomputation after a wind change or
// a toggle of settings.windAdjustment (store off); it leaves the accelerations of
// computeAccelerations alone. For samples with lat/lon, positions and headings depend only on
// the receiver values, trackTime, the wind and the switch: toggling twice restores them exactly.
void computeDerived(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                    const PipelineSettings &settings);

// liftCoefficient and dragCoefficient from the air-relative velocity, its regression slopes,
// the standard atmosphere's density at hMSL, settings.mass and settings.planformArea.
void computeAero(TrackData &track, const PipelineSettings &settings);

// All steps, in order.
void runPipeline(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                 const PipelineSettings &settings);
