// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "AssignmentWarning.h"

#include "CBDataAdditions.h"

AssignmentWarning::AssignmentWarning(QWidget* parent) : QLabel(parent)
{
    setObjectName("mAssignmentWarning");
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #b00000"));
    hide();
}

void AssignmentWarning::refuse(const Platform::PlistData& message, const QString& holder)
{
    setText(tr("%1 is already assigned to %2; nothing was stored")
                .arg(QString::fromStdString(CBDataAdditions::sysexStringValue(message)).trimmed(), holder));
    show();
}

void AssignmentWarning::clear()
{
    QLabel::clear();
    hide();
    emit cleared();
}
