/*
 * Turns a mouse drag, a key press and an assistive tool's action into the same dropped() signal,
 * each after asking the owner through dragOver(). Drags delivered by Qt pass acceptsDragOf(),
 * which checks the mime type before it asks. An automatic drag lives in pressed_ from the press
 * until endPress(), and either lands on release or is handed to a QDrag once the pointer leaves
 * the picture.
 */
#include "widgets/droppicture.h"

#include "widgets/accessiblefactory.h"
#include "widgets/dragdata.h"
#include "widgets/presskey.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// A push button to assistive tools, whose one action drops onto the picture. The drop is done
// from the event loop, once the tool has its answer: it may open a box, which the tool could
// not answer while it waited.
class DropPictureAccessible : public QAccessibleWidget
{
public:
    explicit DropPictureAccessible(DropPicture* picture) : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        // A name other than the press action does nothing. The queued call is tied to the picture,
        // so it is discarded if the picture is destroyed first.
        if (name == pressAction())
            QMetaObject::invokeMethod(static_cast<DropPicture*>(widget()), &DropPicture::dropHere, Qt::QueuedConnection);
    }
};

}  // namespace

DropPicture::DropPicture(QWidget* parent) : QWidget(parent)
{
    installAccessible();
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
}

void DropPicture::installAccessible()
{
    accessiblefactory::installOnce<DropPicture, DropPictureAccessible>();
}

void DropPicture::dropHere()
{
    if (accepts())
        Q_EMIT dropped();
}

void DropPicture::setPixmap(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    update();
}

QSize DropPicture::sizeHint() const
{
    // A 200 x 200 pixmap with a pixel ratio of 2 asks for 100 x 100.
    return pixmap_.isNull() ? QSize(100, 100) : pixmap_.deviceIndependentSize().toSize();
}

void DropPicture::paintEvent(QPaintEvent*)
{
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), pixmap_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Only the keyboard gives the picture the focus, so the mark is always due.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void DropPicture::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void DropPicture::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// The slot writes its answer through a pointer to a local, so it must be connected directly and
// answer before the emit returns. With no slot connected the answer stays false and the drop is
// refused.
bool DropPicture::accepts()
{
    bool accept = false;
    Q_EMIT dragOver(&accept);
    return accept;
}

bool DropPicture::acceptsDragOf(const QMimeData* mime)
{
    return mime && mime->hasFormat(QString::fromLatin1(fileDragMimeType)) && accepts();
}

void DropPicture::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDragOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropPicture::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDragOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropPicture::dropEvent(QDropEvent* event)
{
    // Asked once more, since the owner's answer may have changed after the last move.
    if (!acceptsDragOf(event->mimeData()))
        return event->ignore();
    event->acceptProposedAction();
    Q_EMIT dropped();
}

void DropPicture::mousePressEvent(QMouseEvent* event)
{
    if (!autoDrag_ || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    setCursor(accepts() ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Escape cancels a drag, this one too.
    grabKeyboard();
}

void DropPicture::keyPressEvent(QKeyEvent* event)
{
    // Escape here ends the picture's own drag; a held press key drops once, its repeats going to
    // the base class.
    if (pressed_ && event->key() == Qt::Key_Escape)
        endPress();
    else if (!pressed_ && isPressKey(event) && !event->isAutoRepeat())
        dropHere();
    else
        QWidget::keyPressEvent(event);
}

void DropPicture::endPress()
{
    pressed_ = false;
    unsetCursor();
    releaseKeyboard();
}

void DropPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return QWidget::mouseMoveEvent(event);
    if (!rect().contains(event->position().toPoint()))
        startOutsideDrag();
}

void DropPicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Before the signal, so that a slot which opens a box finds the keyboard and cursor released.
    endPress();
    // The drag began with the press: released over the picture, it lands here.
    if (rect().contains(event->position().toPoint()) && accepts())
        Q_EMIT dropped();
}

void DropPicture::startOutsideDrag()
{
    // exec() runs its own event loop until the drag ends, so the keyboard and cursor are given
    // back first. With pressed_ cleared, a drag carried back over the picture is handled by
    // dragEnterEvent() and dropEvent().
    endPress();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(fileDragMimeType), {});
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}
