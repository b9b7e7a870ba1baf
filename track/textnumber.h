#pragma once

// Converts the bytes of one CSV field to a real number exactly as QString::toDouble does
// for the same text (read as UTF-8), except that text Qt flags as not converting gives 0
// (this includes overflow, where Qt itself would hand back an infinity).
//
// What Qt 5.15 accepts, and so what this accepts: an optional sign, digits with an optional
// point (".5", "5." and "+1" are fine), an optional exponent ("1e5", "1E+05"); blanks around
// the number; "inf", "+inf", "-inf" and "nan" in any letter case. Rejected, giving 0: empty
// or blank text, a lone point or sign, hex ("0x10"), a comma, trailing junk, "-nan",
// "infinity", underflow of a non-zero number to 0, overflow.
//
// Plain decimals take a fast exact path; everything else is handed to Qt, so both agree.
double textToDouble(const char *text, int length);
