#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Readers of what the league and the place lookup answer. Any bytes are read without harm:
// what does not have the expected form gives an empty result or an error text.

// The lines of a plain text list (names, wingsuits) as UTF-8, split at line feeds, empty lines
// kept; a carriage return before a line feed is dropped with it.
QStringList parseLineList(const QByteArray &body);

struct PlaceNameResult
{
    QString name;
    QString error; // the answer is not JSON at all
};

// The name of the first place under "geonames" in the lookup's JSON answer. Empty when a key
// is missing, a value has another type or the list is empty (no place near); an error only
// when the answer is not JSON.
PlaceNameResult parsePlaceName(const QByteArray &body);

struct TrackIdResult
{
    QString trackId;
    QString error;
};

// The upload's answer: the new track's identifier, 1 to 64 letters, digits, '-' or '_' (blanks
// around it ignored). Anything else is an error, since the identifier goes into an address.
TrackIdResult parseTrackId(const QByteArray &body);
