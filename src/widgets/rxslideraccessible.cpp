/*
 * Answers tools from the slider's current state, keeping no copy, and passes what they write to
 * setValue. installAccessible puts the class in place; announceValue reports a value the slider
 * already holds, so it belongs after the change.
 */
#include "widgets/rxslideraccessible.h"

#include "widgets/accessiblefactory.h"
#include "widgets/rxslider.h"

#include <QAccessibleWidget>

namespace {

class RxSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit RxSliderAccessible(RxSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // A void pointer carries no type, so the cast has to pick the value interface's own base
        // subobject; a plain this could point elsewhere.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    // The slider clamps what arrives: with bounds 1 and 32767, a tool's 0 is stored as 1.
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maxValue(); }
    QVariant minimumValue() const override { return slider()->minValue(); }
    QVariant minimumStepSize() const override { return slider()->increment(); }

private:
    RxSlider* slider() const { return static_cast<RxSlider*>(widget()); }
};

}  // namespace

namespace rxslider {

void installAccessible()
{
    accessiblefactory::installOnce<RxSlider, RxSliderAccessible>();
}

void announceValue(RxSlider* slider)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(slider, slider->value());
    QAccessible::updateAccessibility(&event);
}

}  // namespace rxslider
