// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "QtWaitUntil.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace TestSupport {

// Types text into a table cell as a user does (its editor opened, the old text replaced, Return),
// and waits until the editor has closed: the view opens no other editor before.
inline void typeInCell(QTableView* table, int row, int column, const QString& text)
{
    const QModelIndex cell = table->model()->index(row, column);
    table->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntilWithEvents([&] { return !table->indexWidget(cell); }));
}

} // namespace TestSupport
