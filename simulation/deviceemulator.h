#pragma once

#include "simulation/deviceconfig.h"
#include "simulation/navsolution.h"
#include "simulation/speechbuffer.h"
#include "simulation/tonegenerator.h"

#include <optional>

struct SolutionTerms;

// The receiver's audio logic: quiet bands, alarms, altitude callouts, tone control and
// speech, driven once per navigation solution (navSample) and once per millisecond
// (speechTick). It works on the configuration it is given, which an alarm may switch.
class DeviceEmulator
{
public:
    DeviceEmulator(DeviceConfig &config, ToneGenerator &generator);

    void navSample(const NavSolution &nav);
    void speechTick();

private:
    struct QuietBand
    {
        bool inBand = false;
        bool inSilenceWindow = false;
        qint64 calloutElevation = 0; // nearest altitude callout step, mm
        qint64 calloutIndex = 0;
    };

    QuietBand quietBand(const NavSolution &nav) const;
    bool fireAlarm(const NavSolution &nav);
    void altitudeCallout(const NavSolution &nav, const QuietBand &band);
    void toneControl(const NavSolution &nav, const SolutionTerms &terms, bool inQuietBand);
    void setBeepRate(qint64 g, qint64 a, qint64 b);
    void setPitch(qint64 e, qint64 lo, qint64 hi);
    void scheduleSpeech(const NavSolution &nav, const SolutionTerms &terms);

    DeviceConfig &m_config;
    ToneGenerator &m_generator;
    int m_speechIndex = 0;
    quint16 m_speechTimer = 0;
    bool m_haveFix = false;
    bool m_startupBeepPending = true;
    qint32 m_previousHMSL = 0;
    bool m_inQuietBand = false;
    SpeechBuffer m_speech;
    std::optional<qint32> m_pitchHistory[3];
};
