#pragma once

// The application object: its title from the executable's name, its name, version, desktop
// entry and icon, Qt's own texts in German, and the one place where an error escaping an
// event handler is caught (dialogs::runShowingErrors shows it) before the program goes on.

#include <QApplication>
#include <QTranslator>

class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    // Delivers the event; an exception escaping its handler is shown in the error box and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTexts_;
};
