// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

class QWidget;

namespace CBWindowAdditions {

// Moves the window so that it is centred horizontally on the first screen (the one with the menu
// bar), measured on the screen's whole width; its y and size stay.
void centerHorizontallyOnScreenWithMenubar(QWidget* window);
// Centres the window on the screen it is on.
void center(QWidget* window);

} // namespace CBWindowAdditions
