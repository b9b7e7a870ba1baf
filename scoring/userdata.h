#pragma once

#include <QString>

// The pilot's part of a submission, as entered in the "User Data" dialog.
struct UserData
{
    QString name;
    QString countryCode;
    QString equipment;
    QString place;
};

struct UserDataResult
{
    UserData data;
    QString error; // the first check that failed, as the dialog shows it; empty when all passed
};

// The dialog's three fields checked in order: wingsuit not empty, place not empty, and the
// name entry "Name, CCC" (a name that is not only blanks, a comma, a blank and three capital
// letters). The name is all before that last ", CCC", so that a name with a comma keeps it.
UserDataResult checkUserData(const QString &nameEntry, const QString &wingsuit, const QString &place);
