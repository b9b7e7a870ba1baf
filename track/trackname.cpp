/*
 * Hashes the contents alone, so identical files share one name.
 */
#include "track/trackname.h"

#include <QCryptographicHash>

QString trackNameOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
