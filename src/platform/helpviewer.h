#pragma once

// The help viewer: a window of its own, beside the program's windows and not blocking them,
// that shows a help file (an HTML document) from its contents page. It reports a help file it
// cannot show in its own message box; the caller learns nothing of it.

#include <QString>
#include <QWidget>

class QTextBrowser;

// Shows the help file's contents page. While a viewer of that file is open it is brought
// forward instead of opening a second one. The viewer belongs to the owner window (null: to
// nobody, then it frees itself when closed).
void showHelpContents(QWidget* owner, const QString& helpFile);

// Why the help file cannot be shown, in German; empty when it can.
QString helpFileProblem(const QString& helpFile);

class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    HelpViewer(const QString& helpFile, QWidget* owner);

    QString helpFile() const { return helpFile_; }
    QTextBrowser* browser() const { return browser_; }

    // Goes to the contents page, the top of the help file.
    void showContents();

private:
    QString helpFile_;
    QTextBrowser* browser_ = nullptr;
};
