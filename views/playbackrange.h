#pragma once

// The arithmetic of replaying a track by sliding the view range (times in s of trackTime).

// The range slides forward by this much at every tick of the playback timer.
constexpr double PlaybackStep = 0.25;

struct PlaybackTick
{
    bool stop = false; // the range already ends at the last sample
    double lower = 0;
    double upper = 0;
};

// The range after one tick: both ends 0.25 s on and down to a multiple of 0.25 s. A step that
// would pass the last sample ends the range exactly there (its lower end moved back by the
// excess, then brought down too). When the last sample's time is not a multiple of 0.25 s the
// ends are left as they are, keeping the width, so that the next tick stops there.
PlaybackTick playbackTick(double lower, double upper, double last);

struct PlaybackSlider
{
    int maximum = 0; // ms
    int value = 0;   // ms
    double time = 0; // shown in the label, s
};

// The slider for a range over a track from `first` to `last`: one ms per step, from the range
// starting at the first sample to the range ending at the last one.
PlaybackSlider playbackSlider(double first, double last, double lower, double upper);

// The lower end of the range for a slider position.
double playbackLowerAt(double first, int position);
