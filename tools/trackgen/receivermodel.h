#pragma once

#include "tools/trackgen/flightsimulator.h"
#include "tools/trackgen/trackgenerator.h"
#include "tools/trackgen/trackrandom.h"

// Turns true fixes into what the receiver writes: accuracies that follow the sky view (cold
// start, the aircraft's hull), a satellite count that wanders, slowly drifting position errors
// and small velocity noise, all rounded to the file's number widths.
class ReceiverModel
{
public:
    ReceiverModel(qint64 startMsecs, double rateHz, quint64 seed);

    TrackGenRow observe(const TrueFix &fix);

private:
    struct Drift
    {
        double rate = 0;  // m/s, slowly varying
        double value = 0; // m, integral of the rate, pulled back to zero
    };
    struct Quality
    {
        double hAcc, vAcc, sAcc;
        int minSV, maxSV;
    };
    static Quality quality(const TrueFix &fix);
    double markov(double value, double sigma, double timeConstant);
    double drift(Drift &d, double sigma);
    void updateSatellites(const Quality &q);

    qint64 m_startMsecs;
    double m_rateHz;
    double m_dt;
    qint64 m_index = 0; // of the next fix
    TrackRandom m_random;
    bool m_first = true;
    double m_hAcc = 0, m_vAcc = 0, m_sAcc = 0;
    double m_wander = 0; // shared slow variation of the accuracies
    Drift m_driftE, m_driftN, m_driftU;
    double m_noiseE = 0, m_noiseN = 0, m_noiseD = 0;
    int m_numSV = 6;
};
