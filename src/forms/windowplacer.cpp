#include "forms/windowplacer.h"

#include "forms/placement.h"
#include "forms/settings.h"
#include "platform/windowsystem.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The client area is set inside the frame the window is to get; a window not framed yet is
// taken to get its parent's frame.
void placeOverParent(QWidget& window)
{
    const QWidget* parent = window.parentWidget()->window();
    const QMargins frame = settings::windowFrame(window, settings::windowFrame(*parent, {}));
    const QRect placed = placement::frameOverParent(window.size().grownBy(frame), parent->frameGeometry(),
                                         windowsystem::availableScreenAreas());
    window.setGeometry(placed.marginsRemoved(frame));
}

}  // namespace

// A window is placed as it is shown, before it is mapped and before a dialog's own centring
// (which a window once placed no longer does), and again where its own show event resizes it
// (a message box fits itself to its text there).
bool WindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Resize) && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType kind = window->windowType();
        const bool showing = window->isVisible() && window->windowHandle() && !window->windowHandle()->isVisible();
        if (showing && window->isWindow() && window->parentWidget() && (kind == Qt::Window || kind == Qt::Dialog))
            placeOverParent(*window);
    }
    return QObject::eventFilter(watched, event);
}
