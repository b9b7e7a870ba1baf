#pragma once

#include "simulation/devicequantity.h"
#include "simulation/speechbuffer.h"

// The receiver's spoken number words: "0"; "-" and the words of -n; thousands as the words
// of n / 1000 and "k"; hundreds as a digit and "h"; 20-99 as "x", the tens digit and a
// non-zero units digit; 10-19 as "t" and the units digit; 1-9 as the digit.
// 12 500 becomes "t2k5h", 4 250 "4k2hx5".
void appendNumberWords(qint64 n, SpeechBuffer &out);

// Fills `out` with the phrase for one speech entry; returns false when the entry has
// nothing to say this time (out is then left empty). `entryCount` is the length of the
// speech list: with more than one entry the phrase names its quantity first.
bool composePhrase(const SpeechEntry &entry, int entryCount, const NavSolution &nav,
                   const SolutionTerms &terms, const DeviceConfig &config, SpeechBuffer &out);
