#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Addresses and credentials of the services the viewer talks to, set by whoever deploys it and
// kept apart from the user's settings. Nothing is built in: an empty value means "not
// configured" and the caller falls back to its public default or leaves the feature off.
// The values may be secrets: never log or show them.
struct DeploymentConfig
{
    QString mapTileUrl;         // XYZ template with {z}, {x}, {y} (and optionally {s}, {apiKey})
    QString mapTileAttribution; // HTML credit line of the configured tile service
    QString mapApiKey;
    QString leagueServerUrl;
    QString leagueCaCertificates; // PEM file of CA certificates trusted besides the system's
    QString placeLookupUrl;
    QString placeLookupAccount;

    // The file in the platform's configuration folders, relative to each of them.
    static QString fileName() { return QStringLiteral("Kestrova/Deployment.ini"); }

    // Reads the INI file at `iniPath` (missing or unreadable: nothing from it), then lets every
    // non-empty variable of `environment` override its key.
    static DeploymentConfig read(const QString &iniPath, const QProcessEnvironment &environment);

    // The configuration as it stands now: the first Deployment.ini in the configuration folders
    // (the user's first, then the system's) and the process environment.
    static DeploymentConfig load();

    // load() as it was on first use, for the parts that read it once per process.
    static const DeploymentConfig &current();
};
