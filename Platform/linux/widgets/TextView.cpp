// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/TextView.h"

#include <QMouseEvent>
#include <QTextBlock>

namespace Platform {

NSTextView::NSTextView(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (mDelegate)
            mDelegate->textViewClickedOnLinkAtIndex(this, link, mPressedIndex);
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { drawLinkTextAttributes(); });
}

QTextCharFormat NSTextView::defaultLinkTextAttributes()
{
    QTextCharFormat attributes;
    attributes.setForeground(QColor(0, 0, 238));
    attributes.setFontUnderline(true);
    return attributes;
}

void NSTextView::setLinkTextAttributes(std::optional<QTextCharFormat> attributes)
{
    mLinkTextAttributes = std::move(attributes);
    drawLinkTextAttributes();
}

void NSTextView::mousePressEvent(QMouseEvent* event)
{
    mPressedIndex = static_cast<unsigned>(cursorForPosition(event->position().toPoint()).position());
    QTextBrowser::mousePressEvent(event);
}

// The attributes are laid over each link when drawn (extra selections); the text keeps its own.
void NSTextView::drawLinkTextAttributes()
{
    QList<ExtraSelection> overlays;
    if (mLinkTextAttributes) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment part = fragment.fragment();
                if (!part.charFormat().isAnchor())
                    continue;
                QTextCursor range(document());
                range.setPosition(part.position());
                range.setPosition(part.position() + part.length(), QTextCursor::KeepAnchor);
                overlays.append({range, *mLinkTextAttributes});
            }
    }
    setExtraSelections(overlays);
}

} // namespace Platform
