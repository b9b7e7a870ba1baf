#include "views/playbackrange.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double downToStep(double x)
{
    return std::floor(x * 1000 / 250) * 250 / 1000;
}

int toSliderUnits(double seconds)
{
    const double ms = seconds * 1000;
    if (!(ms > 0))
        return 0; // also NaN
    return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

} // namespace

PlaybackTick playbackTick(double lower, double upper, double last)
{
    PlaybackTick tick;
    if (upper == last) {
        tick.stop = true;
        tick.lower = lower;
        tick.upper = upper;
        return tick;
    }
    tick.upper = upper + PlaybackStep;
    tick.lower = lower + PlaybackStep;
    if (tick.upper > last) {
        tick.lower -= tick.upper - last;
        tick.upper = last;
        // On the quarter-second grid the range is brought down like any other step; off it,
        // the upper end brought down would never reach the last sample, so the range ends there
        // as it is and the next tick stops.
        if (downToStep(last) == last)
            tick.lower = downToStep(tick.lower);
        return tick;
    }
    tick.lower = downToStep(tick.lower);
    tick.upper = downToStep(tick.upper);
    return tick;
}

PlaybackSlider playbackSlider(double first, double last, double lower, double upper)
{
    const double position = lower + PlaybackStep;
    PlaybackSlider slider;
    slider.maximum = toSliderUnits(last - first - (upper - lower));
    slider.value = toSliderUnits(position - first);
    slider.time = position;
    return slider;
}

double playbackLowerAt(double first, int position)
{
    return first + position / 1000.0;
}
