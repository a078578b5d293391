#include "platform/dialogs.h"

#include "platform/sessionend.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <utility>

namespace dialogs {
namespace {

// What the test seam holds between calls; the program itself never fills it.
struct Seam
{
    QList<int> next;
    std::optional<int> all;
    QList<Recorded> recorded;
};

Seam& seam()
{
    static Seam state;
    return state;
}

QString& titleStorage()
{
    static QString title;
    return title;
}

// The answer the seam gives instead of showing a box, if it holds one.
std::optional<int> seamAnswer(const QString& kind, const QString& caption, const QString& text)
{
    Seam& s = seam();
    std::optional<int> answer;
    if (!s.next.isEmpty())
        answer = s.next.takeFirst();
    else
        answer = s.all;
    if (answer)
        s.recorded.append({kind, caption, text});
    return answer;
}

// A button text of the original platform's message dialog and the result it gives.
int answerOfButton(const QString& text)
{
    static const std::pair<const char*, int> table[] = {
        {"OK", Ok},           {"Abbrechen", Cancel},      {"&Abbrechen", Abort},
        {"&Wiederholen", Retry}, {"&Ignorieren", Ignore}, {"&Ja", Yes},
        {"&Nein", No},
    };
    for (const auto& [caption, answer] : table)
        if (text == QLatin1String(caption))
            return answer;
    return 0;  // a text of no known button answers "no result"
}

// The one box behind all three kinds: an optional icon, the text as plain text (names of files
// may contain anything), the buttons centred side by side, the first the default.
class MessageDialog : public QDialog
{
public:
    MessageDialog(QWidget* parent, const QString& caption,
                  std::optional<QStyle::StandardPixmap> icon, const QString& text)
        : QDialog(parent)
    {
        setWindowTitle(caption);
        setWindowModality(Qt::ApplicationModal);
        auto* rows = new QVBoxLayout(this);
        rows->setSizeConstraint(QLayout::SetFixedSize);
        auto* top = new QHBoxLayout;
        rows->addLayout(top);
        if (icon) {
            auto* iconLabel = new QLabel(this);
            iconLabel->setObjectName(QStringLiteral("icon"));
            const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            iconLabel->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(size, size));
            iconLabel->setAlignment(Qt::AlignTop);
            top->addWidget(iconLabel);
        }
        auto* textLabel = new QLabel(this);
        textLabel->setObjectName(QStringLiteral("text"));
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setText(text);
        text_ = text;
        top->addWidget(textLabel, 1);
        buttonRow_ = new QHBoxLayout;
        buttonRow_->addStretch();
        rows->addLayout(buttonRow_);
    }

    void addAnswer(const QString& caption, int answer)
    {
        auto* button = new QPushButton(caption, this);
        button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        buttonRow_->addWidget(button);
        if (!first_) {
            first_ = button;
            button->setDefault(true);
            button->setFocus();
        }
    }

    void finish() { buttonRow_->addStretch(); }

    QString text() const { return text_; }

    // escapeCloses: Escape answers like the close box; otherwise Escape does nothing.
    void setCloseAnswer(int answer, bool escapeCloses)
    {
        closeAnswer_ = answer;
        escapeCloses_ = escapeCloses;
    }

    void reject() override { done(closeAnswer_); }

protected:
    // The box takes the keyboard at once, so that Enter answers it without a click first.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        activateWindow();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
            && !escapeCloses_) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    QString text_;
    QHBoxLayout* buttonRow_ = nullptr;
    QPushButton* first_ = nullptr;
    int closeAnswer_ = Cancel;
    bool escapeCloses_ = false;
};

// The window a box opens over: the modal one open, else the active one, else, while another
// program is active (a batch's question), the program's own visible window, so that the box
// still opens over it and on its screen.
QWidget* activeParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && !window->parentWidget() && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

void toStandardError(const QString& caption, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
}

// Runs the box modally; the parent may go away during the nested loop, taking the box along.
// An end by signal closes the box unanswered: its text, which nobody may have read, goes to
// standard error.
int run(QPointer<MessageDialog> box)
{
    const int result = box->exec();
    if (box && sessionend::endRequested())
        toStandardError(box->windowTitle(), box->text());
    delete box.data();
    return result;
}

void showSingleOk(const QString& caption, std::optional<QStyle::StandardPixmap> icon,
                  const QString& text)
{
    QPointer<MessageDialog> box = new MessageDialog(activeParent(), caption, icon, text);
    box->addAnswer(QStringLiteral("OK"), Ok);
    box->finish();
    box->setCloseAnswer(Ok, true);
    run(box);
}

// While the program ends by a signal no box opens: nobody may be left to answer it, and the
// end must not wait for an answer. Its text goes to standard error instead.
bool toStandardErrorWhileEnding(const QString& caption, const QString& text)
{
    if (!sessionend::endRequested())
        return false;
    toStandardError(caption, text);
    return true;
}

}  // namespace

int warningQuestion(const QString& text, const QStringList& buttons)
{
    const QString caption = QStringLiteral("Warnung");
    // A question without buttons could only be closed by its close box: it gets an "OK".
    const QStringList shown = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    // Ending, the question counts as answered with its default button, whether it was about
    // to open or open when the end came (the end closes it with another answer).
    const int byDefault = answerOfButton(shown.first());
    if (toStandardErrorWhileEnding(caption, text))
        return byDefault;
    if (const auto answer = seamAnswer(QStringLiteral("question"), caption, text))
        return *answer;
    QPointer<MessageDialog> box =
        new MessageDialog(activeParent(), caption, QStyle::SP_MessageBoxWarning, text);
    for (const QString& button : shown)
        box->addAnswer(button, answerOfButton(button));
    box->finish();
    box->setCloseAnswer(Cancel, false);
    const int answer = run(box);
    return sessionend::endRequested() ? byDefault : answer;
}

void plainMessage(const QString& text)
{
    if (toStandardErrorWhileEnding(applicationTitle(), text))
        return;
    if (seamAnswer(QStringLiteral("message"), applicationTitle(), text))
        return;
    showSingleOk(applicationTitle(), std::nullopt, text);
}

void errorBox(const QString& message)
{
    const QString text = message + QLatin1Char('.');
    if (toStandardErrorWhileEnding(applicationTitle(), text))
        return;
    if (seamAnswer(QStringLiteral("error"), applicationTitle(), text))
        return;
    showSingleOk(applicationTitle(), QStyle::SP_MessageBoxCritical, text);
}

void showError(std::exception_ptr error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Ein unbekannter Fehler ist aufgetreten");
    }
    errorBox(message);
}

QString applicationTitleFor(const QString& executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

void setApplicationTitle(const QString& title) { titleStorage() = title; }
QString applicationTitle() { return titleStorage(); }

void answerNext(int answer) { seam().next.append(answer); }
void answerAll(int answer) { seam().all = answer; }

void stopAnswering()
{
    seam().next.clear();
    seam().all.reset();
}

const QList<Recorded>& recorded() { return seam().recorded; }
void clearRecorded() { seam().recorded.clear(); }

}  // namespace dialogs
