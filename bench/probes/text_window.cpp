// A second start-up reference for a small folder: the bare main window with one menu, the
// least that needs the system's fonts before the window can be shown (ready.cpp reports).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Datei"));
    window.show();
    return app.exec();
}
