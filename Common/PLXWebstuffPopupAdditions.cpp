// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PLXWebstuffPopupAdditions.h"

#include <QComboBox>

namespace PLXWebstuffPopupAdditions {

void selectItemWithTag(QComboBox* popup, int tag)
{
    if (!popup)
        return;
    for (int index = 0; index < popup->count(); ++index) {
        const QVariant itemTag = popup->itemData(index);
        if (itemTag.isValid() && itemTag.toInt() == tag) {
            popup->setCurrentIndex(index);
            return;
        }
    }
}

} // namespace PLXWebstuffPopupAdditions
