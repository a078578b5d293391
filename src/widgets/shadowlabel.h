#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A label whose text, word-wrapped and centred both ways, lies on a grey copy of itself that
// is moved right and down by the shadow depth. It fills its box with the window background
// and draws no border.
class ShadowLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ShadowLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    int shadowDepth() const { return shadowDepth_; }
    void setShadowDepth(int depth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor textColor_{Qt::black};
    QColor shadowColor_{Qt::gray};
    int shadowDepth_ = 1;
};
