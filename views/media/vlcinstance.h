#pragma once

#include <QObject>
#include <QStringList>

struct libvlc_instance_t;

// One instance of the media library. When the library cannot start (its plugins are missing)
// the instance is invalid, and players and media made on it do nothing.
class VlcInstance : public QObject
{
    Q_OBJECT

public:
    explicit VlcInstance(const QStringList &args, QObject *parent = nullptr);
    ~VlcInstance() override;

    bool isValid() const { return m_core != nullptr; }
    libvlc_instance_t *core() const { return m_core; }

private:
    libvlc_instance_t *m_core = nullptr;
};
