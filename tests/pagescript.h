#pragma once

// Scripts run in a page of the real web engine, for the tests of the map. Header-only.
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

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
