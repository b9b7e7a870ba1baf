#pragma once

#include <QByteArray>
#include <QString>

// The value as C's "%.17g" writes it: enough digits to read back the same double. Infinities
// come out as "inf" and "-inf", a not-a-number as "nan" or "-nan"; callers that must not
// write those check first.
void appendReal17(QByteArray &out, double value);

// Reads a finite real number; false for anything else (text, nan, inf).
bool parseFiniteReal(const QString &text, double &value);
