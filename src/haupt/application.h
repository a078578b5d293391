#pragma once

// The application object: its title from the executable's name, its name, version, desktop
// entry and icon, Qt's own texts in German, and the one place where an error escaping an
// event handler is shown before the program goes on.

#include <QApplication>
#include <QTranslator>

#include <exception>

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

// Shows the error box for error: a std::exception's message, or a general text for anything else.
void showError(std::exception_ptr error);

// Runs action; an exception escaping it is shown with showError. True when it ran to its end.
template <typename Action>
bool runShowingErrors(Action&& action)
{
    std::exception_ptr error;
    try {
        action();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        return true;
    // The box runs its own event loop: shown outside the handler, with the exception caught.
    showError(error);
    return false;
}
