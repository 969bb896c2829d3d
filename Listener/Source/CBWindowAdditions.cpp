// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CBWindowAdditions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace CBWindowAdditions {

void centerHorizontallyOnScreenWithMenubar(QWidget* window)
{
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const float screenWidth = static_cast<float>(screens.front()->size().width());
    const QRect frame = window->frameGeometry();
    const float x = (screenWidth - static_cast<float>(frame.width())) * 0.5f;
    window->move(static_cast<int>(x), frame.y());
}

void center(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint middle = screen->availableGeometry().center();
    window->move(middle.x() - frame.width() / 2, middle.y() - frame.height() / 2);
}

} // namespace CBWindowAdditions
