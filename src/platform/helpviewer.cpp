/*
 * Shows a help file in a window of its own, at most one for each absolute path. A request first
 * looks for an open viewer of that path and brings it to the front; only when there is none is the
 * file tested, and then either a message box or a new viewer appears. The viewer loads the file
 * once while it is built, and after that its contents button and later requests both go through
 * showContents.
 */
#include "platform/helpviewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A help file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 maxHelpFileSize = 16 * 1024 * 1024;

HelpViewer* openViewerOf(const QString& helpFile)
{
    // No list of viewers is kept: Qt's own top-level widgets are searched, so a viewer that has
    // been deleted leaves nothing to clear up here.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* viewer = qobject_cast<HelpViewer*>(window);
        // The paths are compared as text, so both must be in the absolute form that
        // showHelpContents builds. A link and its target count as two files.
        if (viewer && viewer->helpFile() == helpFile)
            return viewer;
    }
    return nullptr;
}

void reportProblem(QWidget* owner, const QString& helpFile, const QString& problem)
{
    // On the heap, because show returns at once and the box must outlive this function;
    // WA_DeleteOnClose frees it.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Hilfe"),
                                QStringLiteral("Die Hilfedatei „%1“ kann nicht angezeigt werden:\n%2")
                                    .arg(QDir::toNativeSeparators(helpFile), problem),
                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("HelpViewerMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Like the help viewer itself, its message does not stop the program's windows.
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace

QString helpFileProblem(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    if (helpFile.isEmpty() || !info.exists())
        return QStringLiteral("Die Datei ist nicht vorhanden.");
    if (info.isDir())
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    // Opening a pipe or a device would wait for a writer that never comes.
    if (!info.isFile())
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    // The limit is 16777216 bytes; a file of exactly that size still passes.
    if (info.size() > maxHelpFileSize)
        return QStringLiteral("Die Datei ist zu groß für eine Hilfedatei.");
    // Opened only to learn whether reading is allowed; the destructor closes it again.
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(file.errorString());
    return {};
}

void showHelpContents(QWidget* owner, const QString& helpFile)
{
    // Made absolute so that a relative name finds the viewer opened under the full one. An empty
    // name stays empty and is reported as not existing.
    const QString path = helpFile.isEmpty() ? helpFile : QFileInfo(helpFile).absoluteFilePath();
    if (HelpViewer* viewer = openViewerOf(path)) {
        viewer->showContents();
        // Clears only the minimized bit, so a maximized viewer comes back maximized.
        viewer->setWindowState(viewer->windowState() & ~Qt::WindowMinimized);
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
        return;
    }
    const QString problem = helpFileProblem(path);
    if (!problem.isEmpty()) {
        reportProblem(owner, path, problem);
        return;
    }
    auto* viewer = new HelpViewer(path, owner);
    viewer->show();
    viewer->activateWindow();
}

HelpViewer::HelpViewer(const QString& helpFile, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , helpFile_(helpFile)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 520);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setAccessibleName(QStringLiteral("Hilfetext"));
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);

    auto* tools = new QToolBar(this);
    QAction* contents = tools->addAction(QStringLiteral("Inhalt"), this, &HelpViewer::showContents);
    QAction* back = tools->addAction(QStringLiteral("Zurück"), browser_, &QTextBrowser::backward);
    QAction* forward = tools->addAction(QStringLiteral("Vor"), browser_, &QTextBrowser::forward);
    // Both start disabled, since the browser's signals enable them only once there is a page to go
    // to.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    contents->setToolTip(QStringLiteral("Zum Inhaltsverzeichnis"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser_);

    // The file's name ends in .HLP, so the browser is told that it holds HTML.
    browser_->setSource(QUrl::fromLocalFile(helpFile_), QTextDocument::HtmlResource);
    // The title comes from the loaded document, so it can be read only after setSource.
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Hilfe") : title);
    showContents();
}

void HelpViewer::showContents()
{
    // The fragment is ignored in the comparison: at "x.hlp#a" the document is already the right
    // one and only needs scrolling to the top, while any other page is replaced by the help file.
    const QUrl page = QUrl::fromLocalFile(helpFile_);
    if (browser_->source().adjusted(QUrl::RemoveFragment) != page)
        browser_->setSource(page, QTextDocument::HtmlResource);
    browser_->verticalScrollBar()->setValue(0);
}
