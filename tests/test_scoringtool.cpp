// What the scoring forms show equals what kestrova-tool score prints for the same track and
// parameters: a generated wingsuit flight read by the window's import and by the tool, the
// parameters typed into the form and given to the tool, the tool's numbers converted and
// written the way the form writes them, in both unit systems.
#include "app/mainwindow.h"
#include "scoring/scoringform.h"
#include "scoring/scoringmethod.h"
#include "scoring/scoringtext.h"
#include "scoring/scoringview.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"
#include "tests/toolrun.h"
#include "tools/trackgen/trackgenerator.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Converts the feet typed into the speed form to the metres given to the tool: 6000 ft becomes
// 1828.8 m.
constexpr double feetPerMetre = 3.280839895;

// A number of the tool's output, or NaN for null.
double number(const QJsonObject &o, const char *key)
{
    // Only an explicit null gives NaN. A key that is absent is undefined, not null, and reads as
    // 0, so a renamed key shows up as a wrong number.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() ? qQNaN() : v.toDouble();
}

// The null check is on the whole sample. Once the sample is an object, a null or absent field
// inside it reads as 0.
double sampleNumber(const QJsonObject &o, const char *sample, const char *key)
{
    const QJsonValue s = o.value(QLatin1String(sample));
    return s.isNull() ? qQNaN() : s.toObject().value(QLatin1String(key)).toDouble();
}

QString shown(double x)
{
    return resultText(x);
}

} // namespace

// Each data row gets a fresh logbook directory in init(). The window is made in the test itself,
// because its unit system comes from the row.
class TestScoringTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formShowsWhatTheToolPrints_data();
    void formShowsWhatTheToolPrints();

private:
    // Reads a field by object name within one mode's form, since names such as timeEdit and
    // bottomEdit occur in several forms. An unknown name passes both casts as null and ends in a
    // warning and an empty string instead of a crash.
    QString text(int mode, const QString &name) const
    {
        QWidget *w = m_window->findChild<ScoringView *>()->form(mode)->findChild<QWidget *>(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        qWarning("no %s", qPrintable(name));
        return QString();
    }

    QTemporaryDir m_files;
    QString m_trackPath;
    QString m_divePath;
    // Must outlive the window built on it, so cleanup() deletes the window before init() replaces
    // the directory.
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

void TestScoringTool::initTestCase()
{
    m_trackPath = m_files.filePath(QStringLiteral("wingsuit.csv"));
    QVERIFY(writeFile(m_trackPath, generateTrackCsv(TrackGenOptions())));
    // The generated flight never climbs; the dive does, once.
    m_divePath = m_files.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(m_divePath, Dive::csv()));
}

void TestScoringTool::init()
{
    m_logbook.reset(new QTemporaryDir);
}

void TestScoringTool::cleanup()
{
    // Runs after a failed row too. The pointer is reset so that a row ending before it makes its
    // window deletes null, not the previous window again.
    delete m_window;
    m_window = nullptr;
}

void TestScoringTool::formShowsWhatTheToolPrints_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("toolArgs");
    // "edit=text" types into an edit and finishes it, a bare name clicks a button.
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("dive");
    // 17 significant digits carry a double through text unchanged, so the tool parses exactly the
    // quotient computed here. Fewer digits could shift its result away from the form's.
    const QString fromExit = QString::number(6000 / feetPerMetre, 'g', 17);
    const QString speedBottom = QString::number(4000 / feetPerMetre, 'g', 17);
    // The first tool argument is the discipline, the rest are its options. Input steps must set
    // the same parameters as those options. Modes 3 and 4 have no rows, and the switch in the test
    // has no case for them.
    const struct
    {
        const char *name;
        int mode;
        QStringList toolArgs, input;
        bool dive = false;
    } rows[] = {
        {"ppc", 0, {"ppc"}, {}},
        {"ppc 3200 to 2100 by distance",
         0,
         {"ppc", "--top", "3200", "--bottom", "2100", "--measure", "distance"},
         {"topEdit=3200", "bottomEdit=2100", "distanceButton"}},
        {"ppc by speed", 0, {"ppc", "--measure", "speed"}, {"hSpeedButton"}},
        {"ppc without window", 0, {"ppc", "--top", "9000"}, {"topEdit=9000"}},
        {"speed", 1, {"speed"}, {}},
        {"speed 6000 ft from exit, 4000 ft",
         1,
         {"speed", "--from-exit", fromExit, "--bottom", speedBottom},
         {"fromExitEdit=6000", "bottomEdit=4000"}},
        {"performance", 2, {"performance"}, {}},
        {"performance 5 to 40",
         2,
         {"performance", "--start", "5", "--end", "40"},
         {"startEdit=5", "endEdit=40"}},
        {"performance beyond the track",
         2,
         {"performance", "--start", "-900", "--end", "9000"},
         {"startEdit=-900", "endEdit=9000"}},
        {"flare", 5, {"flare"}, {}},
        {"flare above 300 m", 5, {"flare", "--bottom", "300"}, {"bottomEdit=300"}},
        {"flare of the dive", 5, {"flare"}, {}, true},
        {"flare of the dive above 2640 m", 5, {"flare", "--bottom", "2640"}, {"bottomEdit=2640"}, true},
        {"ppc of the dive", 0, {"ppc"}, {}, true},
    };
    // Arguments and typed text are the same for both unit systems; only the expected text of the
    // results is converted.
    for (const auto &r : rows) {
        QTest::addRow("%s, metric", r.name) << r.mode << r.toolArgs << r.input << int(Metric) << r.dive;
        QTest::addRow("%s, imperial", r.name) << r.mode << r.toolArgs << r.input << int(Imperial) << r.dive;
    }
}

void TestScoringTool::formShowsWhatTheToolPrints()
{
    QFETCH(int, mode);
    QFETCH(QStringList, toolArgs);
    QFETCH(QStringList, input);
    QFETCH(int, units);
    QFETCH(bool, dive);
    const QString path = dive ? m_divePath : m_trackPath;
    m_window = scoringWindow(*m_logbook, units);
    QVERIFY(loadTrack(m_window, path, -1));
    // The mode is selected before anything is typed, because only the active discipline's form is
    // refreshed.
    m_window->selectScoringMode(mode);
    ScoringForm *form = m_window->findChild<ScoringView *>()->form(mode);
    for (const QString &step : input) {
        // "topEdit=3200" splits at index 7 into the name topEdit and the text 3200.
        // "distanceButton" has no equals sign, so it is clicked.
        const int eq = step.indexOf(QLatin1Char('='));
        if (eq < 0) {
            form->findChild<QAbstractButton *>(step)->click();
            continue;
        }
        QLineEdit *edit = form->findChild<QLineEdit *>(step.left(eq));
        edit->setFocus();
        // setText() alone does not finish an edit; the Return key does. Each edit is therefore
        // applied before the next step starts.
        edit->setText(step.mid(eq + 1));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The order is score, discipline, track path, then options, as in "score ppc <path> --top
    // 3200".
    QStringList args{QStringLiteral("score"), toolArgs.first(), path};
    args += toolArgs.mid(1);
    const ToolRun run = runTool(args);
    QCOMPARE(run.status, 0);
    const QJsonObject out = QJsonDocument::fromJson(run.out).object();
    // Output that is not a JSON object parses to an empty one. Without this check its absent keys
    // would all be compared as 0.
    QVERIFY2(!out.isEmpty(), run.out.constData());

    const UnitSystem u = UnitSystem(units);
    // Used after the switch to compare scores with ==, because QCOMPARE on doubles allows a small
    // relative difference.
    ScoringMethod *method = m_window->scoringMethodAt(mode);
    switch (mode) {
    case 0:
        QCOMPARE(text(0, "timeEdit"), shown(number(out, "time")));
        QCOMPARE(text(0, "distanceEdit"), shown(displayLongDistance(number(out, "distance"), u)));
        QCOMPARE(text(0, "horizontalSpeedEdit"), shown(number(out, "speed") * speedFactor(u)));
        break;
    case 1:
        QCOMPARE(text(1, "verticalSpeedEdit"), shown(number(out, "speed") * speedFactor(u)));
        break;
    case 2:
        // These fields have fixed decimals and no unit factor, so the metric and imperial rows
        // expect identical text.
        QCOMPARE(text(2, "timeEdit"), fixedText(number(out, "time"), 3));
        QCOMPARE(text(2, "vDistanceEdit"), fixedText(number(out, "verticalDistance"), 3));
        QCOMPARE(text(2, "hDistanceEdit"), fixedText(number(out, "horizontalDistance"), 3));
        // The sample name serves twice: "start" is the object's key in the output and the prefix
        // of startLatEdit, startLonEdit and startElevEdit.
        for (const char *sample : {"start", "end"}) {
            const QString prefix = QLatin1String(sample);
            QCOMPARE(text(2, prefix + "LatEdit"), fixedText(sampleNumber(out, sample, "lat"), 7));
            QCOMPARE(text(2, prefix + "LonEdit"), fixedText(sampleNumber(out, sample, "lon"), 7));
            QCOMPARE(text(2, prefix + "ElevEdit"), fixedText(sampleNumber(out, sample, "elevation"), 3));
        }
        break;
    case 5:
        QCOMPARE(text(5, "flareEdit"), shown(number(out, "gain") * lengthFactor(u)));
        // A fixed expectation of 15 m for both dive rows, so that form and tool agreeing on a
        // wrong gain still fails.
        if (dive)
            QCOMPARE(text(5, "flareEdit"), shown(15 * lengthFactor(u)));
        break;
    }
    // The optimiser's score is the tool's, to the bit.
    if (out.contains(QStringLiteral("score")))
        QVERIFY(method->trackScore(m_window->track()) == number(out, "score"));
}

QTEST_MAIN(TestScoringTool)
#include "test_scoringtool.moc"
