#include "tools/kestrovatool/pipelineoptions.h"

#include "track/trackloader.h"
#include "track/trackvaluestore.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QFile>

#include <cmath>

namespace {

bool parseNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

PipelineOptions::PipelineOptions()
    : m_wind(QStringLiteral("wind"), QString(), QStringLiteral("E,N")),
      m_windAdjust(QStringLiteral("wind-adjust")),
      m_groundReference(QStringLiteral("ground-reference"), QString(), QStringLiteral("auto|METRES")),
      m_mass(QStringLiteral("mass"), QString(), QStringLiteral("KG")),
      m_area(QStringLiteral("area"), QString(), QStringLiteral("M2"))
{}

void PipelineOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({m_wind, m_windAdjust, m_groundReference, m_mass, m_area});
}

bool PipelineOptions::read(const QCommandLineParser &parser, PipelineSettings &settings, QString &error) const
{
    if (parser.isSet(m_wind)) {
        const QStringList parts = parser.value(m_wind).split(QLatin1Char(','));
        if (parts.size() != 2 || !parseNumber(parts[0], settings.windE) ||
            !parseNumber(parts[1], settings.windN)) {
            error = QStringLiteral("--wind takes E,N in m/s, for example --wind 2.5,-1");
            return false;
        }
    }
    settings.windAdjustment = parser.isSet(m_windAdjust);
    if (parser.isSet(m_groundReference) && parser.value(m_groundReference) != QLatin1String("auto")) {
        if (!parseNumber(parser.value(m_groundReference), settings.fixedReference)) {
            error = QStringLiteral("--ground-reference takes auto or a height in metres");
            return false;
        }
        settings.groundReference = 1;
    }
    if (parser.isSet(m_mass) && !parseNumber(parser.value(m_mass), settings.mass)) {
        error = QStringLiteral("--mass takes a number of kilograms");
        return false;
    }
    if (parser.isSet(m_area) && !parseNumber(parser.value(m_area), settings.planformArea)) {
        error = QStringLiteral("--area takes a number of square metres");
        return false;
    }
    return true;
}

QString PipelineOptions::help()
{
    return QStringLiteral(
        "  --wind E,N                  wind towards the east and the north, m/s (default 0,0)\n"
        "  --wind-adjust               positions, headings and speeds relative to the air mass\n"
        "  --ground-reference auto|M   ground at the landing place (auto, the default) or at M metres\n"
        "                              above mean sea level\n"
        "  --mass KG                   pilot's mass for the lift and drag coefficients (default 70)\n"
        "  --area M2                   planform area for the lift and drag coefficients (default 2)\n");
}

ToolTrack readTrackFile(const QString &path, const PipelineSettings &settings)
{
    ToolTrack result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    const QString trackName =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    MemoryTrackValueStore values;
    result.track = readTrack(bytes, trackName, true, values, settings).track;
    return result;
}
