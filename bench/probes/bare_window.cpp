// The start-up baseline of a small folder: a bare application object and main window, shown,
// to the event loop (ready.cpp reports it).

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
