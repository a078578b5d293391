#pragma once

// The system's message boxes and the application title. While the program ends by a signal
// (platform/sessionend) no box opens: its text goes to standard error, and a question answers
// with its first button.

#include <QString>
#include <QStringList>

#include <exception>

namespace dialogs {

// Answers of the warning question, the numbers of the original platform's dialog results.
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The warning question: caption "Warnung", exclamation icon, the given buttons side by side
// ("&Ja" answers Yes, "&Ignorieren" Ignore, ...), the first the default with the focus.
// Escape does nothing; the close box answers Cancel.
int warningQuestion(const QString& text, const QStringList& buttons);

// The plain message: caption = application title, no icon, one "OK" that Enter and Escape press.
void plainMessage(const QString& text);

// The error box for an error that escaped a handler: the message + ".", stop icon, caption =
// application title.
void errorBox(const QString& message);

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

// The application title from the executable's path: the file name without folder, cut at its
// first ".", every character after the first in lower case.
QString applicationTitleFor(const QString& executablePath);
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Test seam: the next box shown is not shown but answered at once with answer, and its text
// recorded. Used by form tests; the dialogs' own tests drive the real boxes.
struct Recorded
{
    QString kind;     // "question", "message" or "error"
    QString caption;
    QString text;
};
// Answers queued with answerNext come first, then the one of answerAll. Only boxes answered
// this way are recorded.
void answerNext(int answer);
void answerAll(int answer);   // every box until stopAnswering()
void stopAnswering();
const QList<Recorded>& recorded();
void clearRecorded();

}  // namespace dialogs
