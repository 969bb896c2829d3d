// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The about box: the title with the pane's version filled in, the credits line crawling through
// its scroll view while the pane's window is active, and live links in both.
#include "CBPreferencePane.h"

#include "PLXJaguarCompatibilityAdditions.h"

#include "Platform/Log.h"
#include "Platform/RichText.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

using namespace Platform;

namespace {

// Link tokens in priority order; each starts a host name written without a scheme.
constexpr std::array<const char*, 3> kLinkTokens{"jackaudio", "www", "homepage"};
constexpr const char* kLinkPrefix = "http://";
constexpr int kAddressCapacity = 100;

// The resource's text, or an empty document and a log line when it is missing or unreadable.
std::unique_ptr<QTextDocument> readResource(const Bundle& bundle, const char* name)
{
    const auto path = bundle.pathForResource(name, "rtf");
    std::string error = "it is not in " + bundle.bundlePath();
    auto document = path ? RichText::documentWithContentsOfFile(*path, &error) : nullptr;
    if (document)
        return document;
    NSLog(std::string("the about box shows no ") + name + ".rtf: " + error);
    return std::make_unique<QTextDocument>();
}

// Replaces the whole content of the view's text.
void setContent(NSTextView& view, const QTextDocument& content)
{
    QTextCursor all(view.document());
    all.select(QTextCursor::Document);
    all.insertFragment(QTextDocumentFragment(&content));
}

// Replaces the first "version" with the version; the replacement keeps the word's attributes.
void fillInVersion(QTextDocument& title, const std::optional<std::string>& version)
{
    QTextCursor word = title.find(QStringLiteral("version"), 0, QTextDocument::FindCaseSensitively);
    if (!version || word.isNull())
        return;
    QTextCursor first(&title);
    first.setPosition(word.selectionStart() + 1);
    word.insertText(QString::fromStdString(*version), first.charFormat());
}

std::optional<std::string> loadedVersion(const Bundle& bundle)
{
    return stringFor(bundle.infoDictionary(), "CFBundleVersion");
}

} // namespace

void CBPreferencePane::initAbout()
{
    mTimer.reset();
    mScrollPoint = QPointF(0, 0);

    auto credits = readResource(*bundle(), "about-crawler");
    if (QWidget* previous = mScrollView->takeWidget(); previous != mCrawlerTextview)
        delete previous; // whatever else the interface file put there
    mScrollView->setWidget(mCrawlerTextview);

    credits->setTextWidth(-1);
    mCrawlerWidth = static_cast<float>(std::ceil(credits->size().width()));
    setContent(*mCrawlerTextview, *credits);
    mCrawlerTextview->setReadOnly(true);
    mCrawlerTextview->setTextInteractionFlags(Qt::TextBrowserInteraction);
    mCrawlerTextview->setDelegate(this);
    PLXTextViewAdditions::setLinkTextAttributesIfAvailable(*mCrawlerTextview, std::nullopt);
    findAndSetupURLs(mCrawlerTextview);
    // One line, wide enough for the scroll position to reach the end of the text in a viewport
    // as wide as the screen.
    const int widestViewport = mScrollView->screen()->virtualGeometry().width();
    const int viewportHeight = mScrollView->maximumHeight() - 2 * mScrollView->frameWidth();
    mCrawlerTextview->setFixedSize(
        static_cast<int>(mCrawlerWidth) + widestViewport,
        std::max(viewportHeight, static_cast<int>(std::ceil(credits->size().height()))));

    auto title = readResource(*bundle(), "about-title");
    fillInVersion(*title, loadedVersion(*bundle()));
    setContent(*mTitleTextview, *title);
    mTitleTextview->setReadOnly(true);
    mTitleTextview->setTextInteractionFlags(Qt::TextBrowserInteraction);
    mTitleTextview->setDelegate(this);
    PLXTextViewAdditions::setLinkTextAttributesIfAvailable(*mTitleTextview, std::nullopt);
    findAndSetupURLs(mTitleTextview);

    mScrollPoint = QPointF(0, 0);
    mTimer = std::make_unique<QTimer>();
    QObject::connect(mTimer.get(), &QTimer::timeout, [this, timer = mTimer.get()] { handleTimer(timer); });
    mTimer->start(kCrawlIntervalMs);
}

void CBPreferencePane::deallocAbout()
{
    mTimer.reset();
}

void CBPreferencePane::handleTimer(const QTimer*)
{
    if (!mScrollView->isActiveWindow())
        return;
    mScrollPoint.setX(mScrollPoint.x() + 1.0);
    if (!(mScrollPoint.x() <= mCrawlerWidth)) // also when not a number
        mScrollPoint.setX(0);
    mScrollView->horizontalScrollBar()->setValue(static_cast<int>(mScrollPoint.x()));
    mScrollView->viewport()->update();
}

bool CBPreferencePane::textViewClickedOnLinkAtIndex(NSTextView*, const QUrl& link, unsigned)
{
    return mServices.workspace.openURL(link.toString().toStdString());
}

// The search goes on right after each token, so a token inside a link starts a further link
// there, whose address replaces the first from that point on.
void CBPreferencePane::findAndSetupURLs(NSTextView* textView)
{
    QTextDocument* storage = textView->document();
    const QString text = storage->toPlainText();
    qsizetype searchStart = 0;
    QString address;
    address.reserve(kAddressCapacity);

    QTextCursor edits(storage);
    edits.beginEditBlock();
    while (true) {
        qsizetype tokenStart = -1;
        qsizetype tokenLength = 0;
        for (const char* token : kLinkTokens) {
            tokenStart = text.indexOf(QLatin1String(token), searchStart, Qt::CaseSensitive);
            if (tokenStart >= 0) {
                tokenLength = static_cast<qsizetype>(std::strlen(token));
                break;
            }
        }
        if (tokenStart < 0)
            break;
        searchStart = tokenStart + tokenLength;
        qsizetype linkEnd = searchStart;
        while (linkEnd < text.size() && !text.at(linkEnd).isSpace())
            ++linkEnd;

        address = QLatin1String(kLinkPrefix);
        address += QStringView(text).mid(tokenStart, linkEnd - tokenStart);
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid())
            continue;
        QTextCursor link(storage);
        link.setPosition(static_cast<int>(tokenStart));
        link.setPosition(static_cast<int>(linkEnd), QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(address);
        link.mergeCharFormat(anchor);
    }
    edits.endEditBlock();
}
