#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    int status = 0;
    {
        QApplication app(argc, argv);
        {
            MainWindow window;
            window.show();
            const QStringList args = app.arguments();
            if (args.size() > 1)
                window.importFile(args.at(1));
            status = app.exec();
        }
    }
    return status;
}
