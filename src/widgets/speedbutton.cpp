/*
 * Handles Enter for the button and describes it to tools. Name, pressed state and offered actions
 * are worked out at each call, while a press is only queued, so doAction returns before the
 * click's slots run.
 */
#include "widgets/speedbutton.h"

#include "widgets/accessiblefactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// Qt's own tool button clicks inside the tool's call; this one clicks from the event loop.
class SpeedButtonAccessible : public QAccessibleWidget
{
public:
    explicit SpeedButtonAccessible(SpeedButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString text = QAccessibleWidget::text(kind);
        // A name set on the widget wins; otherwise the caption serves without its mnemonic mark,
        // "&Copy" read as "Copy".
        return kind == QAccessible::Name && text.isEmpty() ? button()->text().remove(QLatin1Char('&')) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return QAccessibleWidget::doAction(name);
        // Once queued, the call is dropped if the button is destroyed first, and click() does
        // nothing if it was disabled meanwhile.
        if (button()->isEnabled())
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
    }

private:
    SpeedButton* button() const { return static_cast<SpeedButton*>(widget()); }
};

}  // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent)
{
    accessiblefactory::installOnce<SpeedButton, SpeedButtonAccessible>();
    setFocusPolicy(Qt::TabFocus);
}

// Space presses a tool button already; Enter does so only for a dialog's push buttons.
void SpeedButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier, so that bit is masked out; repeats are
    // excluded so that holding the key starts one click.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat())
        animateClick();
    else
        QToolButton::keyPressEvent(event);
}
