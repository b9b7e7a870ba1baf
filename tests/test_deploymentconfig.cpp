// The deployment configuration: the INI file, the environment over it, and any bytes in the file.
#include "app/deploymentconfig.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Checks how deployment settings are put together from an INI file and environment variables. The
// tests of DeploymentConfig::read() hand it a path and an environment of their own, with
// writeIni() rewriting one file in a shared temporary folder. The last test works on the process's
// config folder and variables instead, through current() and load(). Qt Test runs the slots in the
// order they are declared, and that test changes process variables without restoring them, so it
// has to stay at the end.
class TestDeploymentConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileThenEnvironment();
    void missingFileGivesNothing();
    void anyBytesInTheFile_data();
    void anyBytesInTheFile();
    void currentIsTheFileInTheConfigFolders();

private:
    QString writeIni(const QByteArray &bytes);

    QTemporaryDir m_dir;
};

void TestDeploymentConfig::initTestCase()
{
    // A failure in initTestCase() keeps the other tests from running, so they can rely on the
    // folder being there.
    QVERIFY(m_dir.isValid());
}

// A call replaces the content of the same Deployment.ini, so a configuration has to be read before
// the next call. The QFile closes on return, which flushes the bytes before the caller reads them.
// If the file can't be opened, the path comes back empty.
QString TestDeploymentConfig::writeIni(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("Deployment.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(bytes);
    return path;
}

void TestDeploymentConfig::fileThenEnvironment()
{
    // The spaces around the account are deliberate: the value is expected back as "someone". The
    // quotes around the attribution must not come back either.
    const QString path = writeIni("[map]\n"
                                  "tileUrl=https://tiles.example/{z}/{x}/{y}.png?key={apiKey}\n"
                                  "tileAttribution=\"Tiles: Example, Inc.\"\n"
                                  "apiKey=from-file\n"
                                  "[league]\nserverUrl=https://league.example/api\n"
                                  "caCertificates=league-ca.pem\n"
                                  "[lookup]\nserverUrl=https://places.example\naccount=  someone  \n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("KESTROVA_MAP_API_KEY"), QStringLiteral("from-environment"));
    environment.insert(QStringLiteral("KESTROVA_LOOKUP_URL"), QStringLiteral("http://127.0.0.1:8080"));
    environment.insert(QStringLiteral("KESTROVA_LEAGUE_CA_CERTIFICATES"), QStringLiteral("private/ca.pem"));
    // An empty variable does not blank a value from the file.
    environment.insert(QStringLiteral("KESTROVA_LEAGUE_URL"), QString());

    const DeploymentConfig config = DeploymentConfig::read(path, environment);
    QCOMPARE(config.mapTileUrl, QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?key={apiKey}"));
    QCOMPARE(config.mapTileAttribution, QStringLiteral("Tiles: Example, Inc."));
    QCOMPARE(config.mapApiKey, QStringLiteral("from-environment"));
    QCOMPARE(config.leagueServerUrl, QStringLiteral("https://league.example/api"));
    QCOMPARE(config.leagueCaCertificates, QStringLiteral("private/ca.pem"));
    QCOMPARE(config.placeLookupUrl, QStringLiteral("http://127.0.0.1:8080"));
    QCOMPARE(config.placeLookupAccount, QStringLiteral("someone"));

    // Unquoted, the INI reader would split at the comma; the value still comes back whole.
    const DeploymentConfig split =
        DeploymentConfig::read(writeIni("[map]\ntileAttribution=Tiles: Example, Inc.\n"), {});
    QCOMPARE(split.mapTileAttribution, QStringLiteral("Tiles: Example, Inc."));
}

void TestDeploymentConfig::missingFileGivesNothing()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("KESTROVA_MAP_TILE_URL"),
                       QStringLiteral("https://t.example/{z}/{x}/{y}"));
    const DeploymentConfig config =
        DeploymentConfig::read(m_dir.filePath(QStringLiteral("absent.ini")), environment);
    QCOMPARE(config.mapTileUrl, QStringLiteral("https://t.example/{z}/{x}/{y}"));
    QVERIFY(config.mapApiKey.isEmpty());
    // An empty path counts as no file and leaves the value empty.
    QVERIFY(DeploymentConfig::read(QString(), {}).leagueServerUrl.isEmpty());
    // A folder where the file should be.
    QVERIFY(DeploymentConfig::read(m_dir.path(), {}).mapTileUrl.isEmpty());
}

void TestDeploymentConfig::anyBytesInTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // 512 bytes: the full range twice, so that byte 255 is also followed by byte 0.
    QTest::newRow("every byte") << all + all;
    // The explicit length is needed because the constructor would otherwise stop at the NUL: 13
    // bytes up to the equals sign, then 2 + 1 + 2 and the line end make 19.
    QTest::newRow("NUL in a value") << QByteArray("[map]\napiKey=ab\0cd\n", 19);
    QTest::newRow("unterminated group and quote") << QByteArray("[map\napiKey=\"open\n[");
    // The value alone is 1,048,576 bytes, and no line end follows it.
    QTest::newRow("long line") << QByteArray("[map]\napiKey=") + QByteArray(1 << 20, 'k');
}

void TestDeploymentConfig::anyBytesInTheFile()
{
    QFETCH(QByteArray, bytes);
    const DeploymentConfig config = DeploymentConfig::read(writeIni(bytes), {});
    // What the key should be is left open for such input. The test asks that read() returns, and
    // that the key has no more characters than the file has bytes.
    QVERIFY(config.mapApiKey.size() <= bytes.size());
}

// Run last: the process's configuration is read once.
void TestDeploymentConfig::currentIsTheFileInTheConfigFolders()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // On Unix this location follows XDG_CONFIG_HOME. With that variable set, the check stops the
    // test before it writes anywhere else.
    QVERIFY(folder.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QVERIFY(QDir(folder).mkpath(QStringLiteral("Kestrova")));
    QFile file(QDir(folder).filePath(DeploymentConfig::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[map]\ntileUrl=https://tiles.example/{z}/{x}/{y}.png\napiKey=from-file\n");
    file.close();
    // This has to come before the first call of current(), which fixes the values for the rest of
    // the process.
    qputenv("KESTROVA_MAP_API_KEY", "from-environment");

    const DeploymentConfig &config = DeploymentConfig::current();
    QCOMPARE(config.mapTileUrl, QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    QCOMPARE(config.mapApiKey, QStringLiteral("from-environment"));
    // Read once: a later change of the file is not seen, except by load().
    QVERIFY(file.remove());
    QCOMPARE(DeploymentConfig::current().mapTileUrl, QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    // load() looks for the file again and finds none, while current() above still had the URL.
    QVERIFY(DeploymentConfig::load().mapTileUrl.isEmpty());
    qputenv("KESTROVA_LEAGUE_URL", "https://league.example/");
    // load() also takes the environment afresh, so it sees the variable set one line earlier;
    // current() does not.
    QCOMPARE(DeploymentConfig::load().leagueServerUrl, QStringLiteral("https://league.example/"));
    QVERIFY(DeploymentConfig::current().leagueServerUrl.isEmpty());
}

QTEST_GUILESS_MAIN(TestDeploymentConfig)
#include "test_deploymentconfig.moc"
