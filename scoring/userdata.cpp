/*
 * Validates the raw entries first and splits the name entry only when no check has set an error,
 * so a failed result carries empty data.
 */
#include "scoring/userdata.h"

#include <QCoreApplication>
#include <QRegularExpression>

UserDataResult checkUserData(const QString &nameEntry, const QString &wingsuit, const QString &place)
{
    UserDataResult result;
    // "^.+, [A-Z]{3}$", without the '$' that also matches before a final line feed.
    static const QRegularExpression pilot(QStringLiteral("\\A.+, [A-Z]{3}\\z"));
    // The pattern alone would accept blanks before ", CAN", hence the trimmed test. That test runs
    // after a match, when the entry has at least six characters.
    if (wingsuit.isEmpty())
        result.error = QCoreApplication::translate("UserData", "Wingsuit must not be empty!");
    else if (place.isEmpty())
        result.error = QCoreApplication::translate("UserData", "Place must not be empty!");
    else if (!pilot.match(nameEntry).hasMatch() || nameEntry.left(nameEntry.size() - 5).trimmed().isEmpty())
        result.error = QCoreApplication::translate("UserData", "Invalid Name/CountryCode!");
    if (!result.error.isEmpty())
        return result;
    // The entry ends in ", " and three letters.
    result.data.name = nameEntry.left(nameEntry.size() - 5).trimmed();
    // "A, B, CAN" gives the name "A, B" and the code "CAN".
    result.data.countryCode = nameEntry.right(3);
    result.data.equipment = wingsuit;
    result.data.place = place;
    return result;
}
