#pragma once

class QPainter;

// The canvas the program's icon is drawn on; scale the painter for other sizes.
inline constexpr int iconCanvas = 256;

// The sizes of the icon's pictures for the desktop's icon theme.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void paintProgramIcon(QPainter& painter);
