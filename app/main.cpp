#include "app/mainwindow.h"

#include <QApplication>

// The portable entry. On Windows the native entry of a GUI program comes from Qt's WinMain
// library, which splits the wide command line, converts it to the system code page, calls
// this, and ends with -1 when the command line cannot be split.
int main(int argc, char *argv[])
{
    int status = 0;
    // The map's web engine shares its GL contexts with the widgets; Qt wants this before the app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    {
        QApplication app(argc, argv);
        {
            // Its constructor also starts the hand-off worker, so names sent during start-up
            // are queued and imported once the event loop runs.
            MainWindow window;
            window.show();
            // Qt's own argument list: full Unicode on every platform. Only the first is a file.
            const QStringList args = app.arguments();
            if (args.size() > 1)
                window.importFile(args.at(1));
            status = app.exec();
        }
    }
    return status;
}
