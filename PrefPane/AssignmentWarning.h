// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/PropertyList.h"

#include <QColor>
#include <QLabel>

// The line below the mappings that says why a message was not stored: it is assigned to another
// button already. The tables mark the refused cell until the line clears, at the next message stored.
class AssignmentWarning : public QLabel {
    Q_OBJECT
public:
    // The background of a refused cell.
    static inline const QColor kMarkColor{255, 190, 190};

    explicit AssignmentWarning(QWidget* parent = nullptr);

    // "F0 7D 03 F7 is already assigned to Play/Stop; nothing was stored"
    void refuse(const Platform::PlistData& message, const QString& holder);
    void clear();

signals:
    void cleared();
};
