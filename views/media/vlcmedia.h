#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class VlcInstance;
struct libvlc_media_t;

// A local media file. The path is handed over as a path, never as an address, so that any
// character in a file name (#, ?, %, spaces, non-ASCII) names the file it says.
class VlcMedia : public QObject
{
    Q_OBJECT

public:
    // `options` are the library's media options (":name=value").
    VlcMedia(const QString &localFile, VlcInstance *instance, const QStringList &options = {});
    ~VlcMedia() override;

    libvlc_media_t *core() const { return m_core; }

private:
    libvlc_media_t *m_core = nullptr;
};
