#pragma once

// The number slider as screen readers see it: a slider (role Slider, the slider's accessible
// name) whose value can be read and set, between its bounds, in its steps. Setting it goes
// through the slider's own setValue, as a key press does.

class RxSlider;

namespace rxslider {

// Registers the slider's accessibility interface with Qt; the first call does it.
void installAccessible();

// Tells assistive technology the slider's new value; costs nothing while none listens.
void announceValue(RxSlider* slider);

}  // namespace rxslider
