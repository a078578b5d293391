#pragma once

// The folder tree as screen readers and desktop test tools see it (AT-SPI on Linux): a tree
// named as the control whose children are the entries shown, row by row, after one hidden
// header cell (Qt's tree views count their header, hidden or not, in the rows their events
// name). Each entry is named by its label; it is focused only while the tree has the focus,
// selected while selected, expandable where it has or may have subfolders. Its actions:
// "Press", the keyboard's click (the file list shows the folder), and, where it can be opened,
// "Toggle", which opens or closes it (an opened folder reads its subfolders, as a click on its
// button does). Both answer at once and run from the event loop, so that a box they open can be
// answered by the same caller. Selecting an entry's row through the table interface moves the
// selection as the arrow keys do. An entry keeps its accessible object while it is
// in the tree, however the rows above it open and close.

class Tdirtree;

namespace dirtreeaccessible {

// Gives tree this interface, once the tree is built: registers it with Qt (the first call does
// it) and drops the interface Qt made of its own while the tree was being built (as soon as
// assistive technology listens, Qt asks for one when the tree's model or name is set).
void attach(Tdirtree* tree);

}  // namespace dirtreeaccessible
