// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <QObject>
#include <QVariant>

// A control's tag: a number an action reads to tell its senders apart (0 when none is set).
namespace PLXControlTag {

inline void setTag(QObject* control, int tag)
{
    control->setProperty("tag", tag);
}

inline int tag(const QObject* control)
{
    return control->property("tag").toInt();
}

} // namespace PLXControlTag
