// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <QTextBrowser>
#include <QTextCharFormat>

#include <optional>

namespace Platform {

class NSTextView;

class NSTextViewDelegate {
public:
    virtual ~NSTextViewDelegate() = default;
    // A click on a link: true when it was handled.
    virtual bool textViewClickedOnLinkAtIndex(NSTextView* textView, const QUrl& link, unsigned charIndex) = 0;
};

// A read-only rich-text view whose links go to its delegate. Links (anchors of the document) are
// drawn with the link text attributes over their own look: blue and underlined unless told
// otherwise; none draws them with their own attributes only.
class NSTextView : public QTextBrowser {
public:
    explicit NSTextView(QWidget* parent = nullptr);

    void setDelegate(NSTextViewDelegate* delegate) { mDelegate = delegate; }
    NSTextViewDelegate* delegate() const { return mDelegate; }

    void setLinkTextAttributes(std::optional<QTextCharFormat> attributes);
    const std::optional<QTextCharFormat>& linkTextAttributes() const { return mLinkTextAttributes; }

    static QTextCharFormat defaultLinkTextAttributes();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void drawLinkTextAttributes();

    NSTextViewDelegate* mDelegate = nullptr;
    std::optional<QTextCharFormat> mLinkTextAttributes = defaultLinkTextAttributes();
    unsigned mPressedIndex = 0;
};

} // namespace Platform
