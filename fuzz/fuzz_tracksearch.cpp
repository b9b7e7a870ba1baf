#include "fuzz/fuzzfile.h"
#include "logbook/trackstore.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The logbook's search text through the real query on a real database with a few rows.

namespace {

TrackStore *store = nullptr;

void importSample(const QString &name, const QByteArray &bytes, const QString &description)
{
    const QString path =
        writeFuzzFile(name, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    ImportOptions options;
    const ImportResult result = store->importFile(path, options);
    if (!result.stored || !store->setTrackDescription(result.trackName, description).ok())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // the SQL driver is a plugin
    store = new TrackStore;
    if (!store->openDatabase(fuzzFolder()).ok())
        std::abort();
    const QByteArray head = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                            ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    const QByteArray row1 = "2019-05-10T12:34:56.200Z,47.1,8.5,4000,1,2,50,3,4,0.5,10,1,3,9\n";
    const QByteArray row2 = "2019-05-10T12:34:56.400Z,47.1,8.5,3990,1,2,50,3,4,0.5,10,1,3,9\n";
    importSample(QStringLiteral("a.csv"), head + row1 + row2, QStringLiteral("Wingsuit 100% _sunny_ Ärger"));
    importSample(QStringLiteral("b.csv"), head + row2, QStringLiteral("belly\tjump ' \" ; DROP"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TrackRows rows =
        store->findTracks(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    // Bound words can only narrow the two rows; the query itself must never fail.
    if (!rows.messages.isEmpty())
        fprintf(stderr, "%s\n", qPrintable(rows.messages[0].text));
    if (!rows.messages.isEmpty() || rows.rows.size() > 2)
        __builtin_trap();
    return 0;
}
