#pragma once

// The settings the derived-quantity pipeline needs, passed into every step that uses them.
// The main window fills it from its "mainWindow" settings and its wind-adjustment switch;
// the command-line tool from its options. Defaults are the settings' defaults.
struct PipelineSettings
{
    double mass = 70;            // kg
    double planformArea = 2;     // m^2
    double windE = 0;            // m/s towards the east, for tracks without a stored wind
    double windN = 0;            // m/s towards the north, likewise
    int groundReference = 0;     // 0: ground at the landing place; otherwise fixedReference
    double fixedReference = 0;   // m above mean sea level
    bool windAdjustment = false; // positions, headings and speeds relative to the air mass
    // Threads for the steps done sample by sample (0: one per core). Every count gives the same
    // numbers to the last bit; tracks of a few thousand samples stay on the caller's thread.
    int threads = 0;
};
