#pragma once

// Scripts run in the map page of the real web engine, for the tests that look at what it shows.
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QtTest>

// Runs a script in the page and waits for its value.
inline QVariant evalJs(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("script timed out: %s", qPrintable(script));
    return result;
}
