/*
 * Collects the deployment settings from an optional INI file and then from environment variables,
 * where a variable that is not blank wins over the file. One table pairs each string member with
 * its INI key and its variable, so both passes run over the same list. load looks for the file in
 * the standard configuration folders, and current keeps the result of a single load.
 */
#include "app/deploymentconfig.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Key
{
    // A pointer to member: config.*key.field reaches this member in whichever config object is
    // being filled.
    QString DeploymentConfig::*field;
    const char *iniKey;
    const char *variable;
};

const Key keys[] = {
    {&DeploymentConfig::mapTileUrl, "map/tileUrl", "KESTROVA_MAP_TILE_URL"},
    {&DeploymentConfig::mapTileAttribution, "map/tileAttribution", "KESTROVA_MAP_TILE_ATTRIBUTION"},
    {&DeploymentConfig::mapApiKey, "map/apiKey", "KESTROVA_MAP_API_KEY"},
    {&DeploymentConfig::leagueServerUrl, "league/serverUrl", "KESTROVA_LEAGUE_URL"},
    {&DeploymentConfig::leagueCaCertificates, "league/caCertificates", "KESTROVA_LEAGUE_CA_CERTIFICATES"},
    {&DeploymentConfig::placeLookupUrl, "lookup/serverUrl", "KESTROVA_LOOKUP_URL"},
    {&DeploymentConfig::placeLookupAccount, "lookup/account", "KESTROVA_LOOKUP_ACCOUNT"},
};

// The INI reader splits an unquoted value at its commas; an attribution line may well have one.
QString textValue(const QVariant &value)
{
    // An unquoted Tiles by A,B arrives as a list of two strings and is joined again as Tiles by A,
    // B.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QStringLiteral(", ")).trimmed();
    return value.toString().trimmed();
}

} // namespace

DeploymentConfig DeploymentConfig::read(const QString &iniPath, const QProcessEnvironment &environment)
{
    DeploymentConfig config;
    if (!iniPath.isEmpty() && QFileInfo(iniPath).isFile()) {
        const QSettings ini(iniPath, QSettings::IniFormat);
        for (const Key &key : keys)
            config.*key.field = textValue(ini.value(QLatin1String(key.iniKey), QString()));
    }
    for (const Key &key : keys) {
        const QString value = environment.value(QLatin1String(key.variable)).trimmed();
        if (!value.isEmpty())
            config.*key.field = value;
    }
    return config;
}

DeploymentConfig DeploymentConfig::load()
{
    return read(QStandardPaths::locate(QStandardPaths::GenericConfigLocation, fileName()),
                QProcessEnvironment::systemEnvironment());
}

const DeploymentConfig &DeploymentConfig::current()
{
    // Initialised on the first call, so later changes to the file or the environment go unnoticed
    // until the program restarts.
    static const DeploymentConfig config = load();
    return config;
}
