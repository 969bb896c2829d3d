// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

class QComboBox;

// A popup's items carry their tags as item data (the default role).
namespace PLXWebstuffPopupAdditions {

// Selects the first item whose tag is tag; without such an item (or without a popup) the
// selection stays as it was.
void selectItemWithTag(QComboBox* popup, int tag);

} // namespace PLXWebstuffPopupAdditions
