#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// The canonical 44-byte header of an 8-bit mono PCM WAV file of `dataLength` bytes at `rate`
// samples/s; a RIFF chunk counts the pad byte after an odd data length.
inline QByteArray wavHeader(quint32 dataLength, quint32 rate, quint32 pad = 0)
{
    constexpr int size = 44;
    char p[size];
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(36 + dataLength + pad, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    qToLittleEndian<quint32>(rate, p + 28);
    qToLittleEndian<quint16>(1, p + 32);
    qToLittleEndian<quint16>(8, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataLength, p + 40);
    return QByteArray(p, size);
}
