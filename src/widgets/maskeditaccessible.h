#pragma once

// The masked field as screen readers see it: an editable text (role EditableText, the field's
// accessible name) whose text is read as shown, blanks included. What a tool writes into it goes
// through the mask as typed keys do; a read-only field takes nothing from outside (no editable
// text, its value not set), as it takes nothing from the keys or the clipboard.

namespace maskedit {

// Registers the field's accessibility interface with Qt; the first call does it.
void installAccessible();

}  // namespace maskedit
