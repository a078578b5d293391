#pragma once

// A picture that is a drop target for anything the program drags, and optionally a drag source
// of its own. It only accepts and reports; what a drop means is its owner's business. A drag
// without the program's own drag data (one from another program) is refused: accepting it as a
// move would let that program remove what was dragged (selected text, say).
//
// For those who cannot drag, the picture takes the focus by Tab (never by a click, which
// stays the drag's), shows a focus mark, and Space or Enter on it is a drop onto it; to
// assistive tools it is a push button whose one action is that drop, made once the event loop
// runs again.

#include <QPixmap>
#include <QWidget>

class QMimeData;

class DropPicture : public QWidget
{
    Q_OBJECT

public:
    explicit DropPicture(QWidget* parent = nullptr);

    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return pixmap_; }

    // Automatic dragging: a left press starts a drag at once. Released over the picture itself
    // it drops there; carried out of it, it becomes an ordinary drag the other targets can take.
    void setAutoDrag(bool on) { autoDrag_ = on; }
    bool autoDrag() const { return autoDrag_; }

    QSize sizeHint() const override;

    // A drop of the program's own drag onto the picture, as the keyboard and assistive tools
    // make it: asked like a drag over the picture, and dropped where that is accepted.
    void dropHere();

    // Registers the picture's accessibility interface with Qt; the first call does it.
    static void installAccessible();

Q_SIGNALS:
    void dragOver(bool* accept);   // asked for every drag over the picture; accept starts false
    void dropped();

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool accepts();
    bool acceptsDragOf(const QMimeData* mime);
    void startOutsideDrag();
    void endPress();

    QPixmap pixmap_;
    bool autoDrag_ = false;
    bool pressed_ = false;   // an automatic drag is under way and still over the picture
};
