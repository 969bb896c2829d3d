// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PaneFixture.h"

#include "PLXJaguarCompatibilityAdditions.h"

#include "Platform/Gestalt.h"
#include "Platform/RichText.h"
#include "QtWaitUntil.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

#include <cmath>
#include <fstream>

using namespace Platform;

namespace {

struct Link {
    int start;
    int end;
    std::string address;
    bool operator==(const Link&) const = default;
};

void PrintTo(const Link& link, std::ostream* os)
{
    *os << '[' << link.start << ", " << link.end << ") " << link.address;
}

std::string rtf(const std::string& body)
{
    return "{\\rtf1\\ansi " + body + "}";
}

// The links of a text, adjacent runs of one address joined.
std::vector<Link> linksOf(const QTextDocument& document)
{
    std::vector<Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            const std::string address = fragment.charFormat().anchorHref().toStdString();
            const int start = fragment.position();
            if (!links.empty() && links.back().end == start && links.back().address == address)
                links.back().end = start + fragment.length();
            else
                links.push_back({start, start + fragment.length(), address});
        }
    return links;
}

class AboutBoxTest : public PaneTest {
protected:
    AboutBoxTest()
    {
        writeResource("about-title", rtf("Cuebolt version"));
        writeResource("about-crawler", rtf("Thanks to everyone"));
    }
    ~AboutBoxTest() override
    {
        setGestaltSystemVersion(kPlatformSystemVersion);
        gSystemVersion = 0;
    }

    void writeResource(const char* name, const std::string& text)
    {
        std::ofstream(mPaneBundle / "Contents" / "Resources" / (std::string(name) + ".rtf"), std::ios::binary)
            << text;
    }

    NSTextView* title() const { return widget<NSTextView>("mTitleTextview"); }
    NSTextView* crawler() const { return widget<NSTextView>("mCrawlerTextview"); }
    QScrollArea* scrollView() const { return widget<QScrollArea>("mScrollView"); }
    int crawlPosition() const { return scrollView()->horizontalScrollBar()->value(); }
    void showAboutTab() const
    {
        widget<QTabWidget>("mTabView")->setCurrentWidget(widget<QWidget>("AboutBox"));
    }
    bool activate(QWidget& window) const
    {
        window.show();
        window.activateWindow();
        return TestSupport::waitUntilWithEvents([&] { return window.isActiveWindow(); });
    }
};

TEST_F(AboutBoxTest, TitleGetsTheLoadedVersionInPlaceOfTheFirstVersionOnly)
{
    writePaneInfo("1.2");
    writeResource("about-title", rtf("{\\b Cuebolt version} and version, Version"));

    openPane();

    EXPECT_EQ(title()->toPlainText(), "Cuebolt 1.2 and version, Version");
    QTextCursor filled(title()->document());
    filled.setPosition(9); // inside "1.2"
    EXPECT_EQ(filled.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(AboutBoxTest, TitleWithoutALoadedVersionStaysAsWritten)
{
    writePaneInfo(std::nullopt);

    openPane();

    EXPECT_EQ(title()->toPlainText(), "Cuebolt version");
}

// Numbers no RTF writer makes, in the pane's own resources: the pane still opens and shows the text.
TEST_F(AboutBoxTest, APaneWhoseTextsHoldNumbersOutOfRangeStillOpens)
{
    writeResource("about-title", rtf("\\fs99999999999 Cuebolt version"));
    writeResource("about-crawler", rtf("caf\\u-99999999999 e"));
    openPane();
    EXPECT_EQ(title()->toPlainText(), "Cuebolt 1.0");
    EXPECT_EQ(crawler()->toPlainText(), "cafe");
}

TEST_F(AboutBoxTest, AResourceLargerThanAnyOfOursIsNotRead)
{
    writeResource("about-crawler", rtf(std::string(RichText::kLargestFile, 'x')));
    openPane();
    EXPECT_EQ(crawler()->toPlainText(), "");
    EXPECT_TRUE(logged("the about box shows no about-crawler.rtf: it is larger than 1024 KiB"));
}

TEST_F(AboutBoxTest, WordsThatStartAHostNameBecomeLinks)
{
    struct Case {
        std::string text;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"see www.example.org now", {{4, 19, "http://www.example.org"}}},
        {"at the end www.example.org", {{11, 26, "http://www.example.org"}}},
        {"my homepage here", {{3, 11, "http://homepage"}}},
        {"an awwwful.example.org day", {{4, 22, "http://wwwful.example.org"}}},
        {"www.example.org and jackaudio.org", {{20, 33, "http://jackaudio.org"}}},
        {"www.homepage.example.org x",
         {{0, 4, "http://www.homepage.example.org"}, {4, 24, "http://homepage.example.org"}}},
        {"www.exa<mple.org", {}},
        {"nothing to link here", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeResource("about-crawler", rtf(c.text));
        openPane();
        EXPECT_EQ(crawler()->toPlainText().toStdString(), c.text);
        EXPECT_EQ(linksOf(*crawler()->document()), c.links);
        mPane.reset();
    }
}

TEST_F(AboutBoxTest, CreditsCrawlOnePointPerTickAndStartOverPastTheirWidth)
{
    openPane();
    ASSERT_TRUE(activate(mHost.mWindow));
    const int width =
        static_cast<int>(std::ceil(RichText::documentFromRtf(rtf("Thanks to everyone"))->size().width()));
    ASSERT_GT(width, 20);

    for (int expected = crawlPosition() + 1; expected <= width; ++expected) {
        mPane->handleTimer(nullptr);
        ASSERT_EQ(crawlPosition(), expected);
    }
    mPane->handleTimer(nullptr);
    EXPECT_EQ(crawlPosition(), 0);
    mPane->handleTimer(nullptr);
    EXPECT_EQ(crawlPosition(), 1);
}

TEST_F(AboutBoxTest, CreditsStandStillWhileAnotherWindowIsActive)
{
    openPane();
    ASSERT_TRUE(activate(mHost.mWindow));
    mPane->handleTimer(nullptr);
    QWidget other;
    ASSERT_TRUE(activate(other));
    const int stopped = crawlPosition();

    for (int tick = 0; tick < 5; ++tick)
        mPane->handleTimer(nullptr);
    EXPECT_EQ(crawlPosition(), stopped);

    ASSERT_TRUE(activate(mHost.mWindow));
    const int resumed = crawlPosition();
    mPane->handleTimer(nullptr);
    EXPECT_EQ(crawlPosition(), resumed + 1);
}

TEST_F(AboutBoxTest, ClickedLinkOpensThroughTheWorkspace)
{
    writeResource("about-crawler", rtf("visit www.example.org today"));
    openPane();
    showAboutTab();
    ASSERT_TRUE(activate(mHost.mWindow));
    QTextCursor link(crawler()->document());
    link.setPosition(10);

    QTest::mouseClick(crawler()->viewport(), Qt::LeftButton, {}, crawler()->cursorRect(link).center());

    EXPECT_EQ(mWorkspace.openedURLs(), std::vector<std::string>{"http://www.example.org"});
}

TEST_F(AboutBoxTest, MissingOrUnreadableTextsLeaveTheBoxEmptyAndSayWhy)
{
    fs::remove(mPaneBundle / "Contents" / "Resources" / "about-crawler.rtf");
    writeResource("about-title", "Cuebolt version, not rich text");

    openPane();
    ASSERT_TRUE(activate(mHost.mWindow));
    mPane->handleTimer(nullptr); // the empty credits still crawl

    EXPECT_EQ(crawler()->toPlainText(), "");
    EXPECT_EQ(title()->toPlainText(), "");
    EXPECT_TRUE(logged("the about box shows no about-crawler.rtf: it is not in " + mPaneBundle.string()));
    EXPECT_TRUE(logged("the about box shows no about-title.rtf: it does not begin with {\\rtf"));
}

TEST_F(AboutBoxTest, LinkTextAttributesAreSetFrom10_3On)
{
    struct Case {
        std::int32_t systemVersion;
        bool set;
    };
    for (const Case c : {Case{0x1028, false}, Case{0x102F, false}, Case{0x1030, true}, Case{0x1039, true}}) {
        SCOPED_TRACE(c.systemVersion);
        gSystemVersion = 0;
        setGestaltSystemVersion(c.systemVersion);
        openPane();
        EXPECT_EQ(crawler()->linkTextAttributes().has_value(), !c.set);
        EXPECT_EQ(title()->linkTextAttributes().has_value(), !c.set);

        QScrollArea scrollView;
        PLXScrollViewAdditions::setAutohidesScrollersIfAvailable(scrollView, false);
        EXPECT_EQ(scrollView.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.set);
        mPane.reset();
    }
}

TEST_F(AboutBoxTest, SystemVersionIsAskedUntilKnownThenKept)
{
    setGestaltSystemVersion(std::nullopt);
    EXPECT_EQ(getSystemVersion(), 0);
    setGestaltSystemVersion(0x1039);
    EXPECT_EQ(getSystemVersion(), 0x1039);
    setGestaltSystemVersion(0x1028);
    EXPECT_EQ(getSystemVersion(), 0x1039);
}

TEST(RichTextTest, ReadsTheSubsetOurTextsUse)
{
    const auto document = RichText::documentFromRtf(
        "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\qc{\\b bold}{\\i italic}\\fs40 big {\\cf1 red}\\par caf\\'e9 \\u8212\\'97 \\'93\\{x\\}\\'94}");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toPlainText(), QString::fromUtf8("bolditalicbig red\ncafé — “{x}”"));
    const auto formatAt = [&](int position) {
        QTextCursor cursor(document.get());
        cursor.setPosition(position);
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(5).fontItalic());
    EXPECT_FALSE(formatAt(12).fontItalic());
    EXPECT_EQ(formatAt(12).fontPointSize(), 20.0);
    EXPECT_EQ(formatAt(16).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(document->begin().blockFormat().alignment(), Qt::AlignHCenter);
}

TEST(RichTextTest, ParametersOutOfRangeAreSkippedOrClamped)
{
    struct Case {
        const char* rtf;
        QString text;
        std::optional<double> pointSize; // of the first character
    };
    const Case cases[] = {
        {"{\\rtf1\\fs99999999999 x}", "x", std::nullopt},
        {"{\\rtf1\\fs-99999999999 x}", "x", std::nullopt},
        {"{\\rtf1\\fs2147483647 x}", "x", 1638.0},
        {"{\\rtf1\\fs24 x}", "x", 12.0},
        {"{\\rtf1 a\\u-99999999999 b}", "ab", std::nullopt},
        {"{\\rtf1 a\\u99999 ?b}", "a?b", std::nullopt}, // beyond 16 bits: the fallback stands
        {"{\\rtf1 a\\u-4064 ?b}", QString("a") + QChar(0xF020) + "b", std::nullopt},
        {"{\\rtf1\\uc99999999999 a\\u8212 ?b}", QString("a") + QChar(0x2014) + "b", std::nullopt},
        {"{\\rtf1{\\colortbl;\\red999\\green-5\\blue99999999999;}\\cf1 x}", "x", std::nullopt},
        {"{\\rtf1 a\\'zzb\\'4}", "azzb", std::nullopt},
        {"{\\rtf1 a\\u65\\'4", "", std::nullopt}, // never closed: refused, not read past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        std::string error;
        const auto document = RichText::documentFromRtf(c.rtf, &error);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(document);
            continue;
        }
        ASSERT_TRUE(document) << error;
        EXPECT_EQ(document->toPlainText(), c.text);
        QTextCursor first(document.get());
        first.setPosition(1);
        if (c.pointSize)
            EXPECT_EQ(first.charFormat().fontPointSize(), *c.pointSize);
        else
            EXPECT_EQ(first.charFormat().fontPointSize(), 0.0);
    }
}

TEST(RichTextTest, RefusesWhatIsNotRichText)
{
    for (const char* text : {"", "plain words", "{\\rtf1 never closed", "x {\\rtf1 late}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(RichText::documentFromRtf(text, &error));
        EXPECT_FALSE(error.empty());
    }
    // What follows the outermost group is not read.
    EXPECT_EQ(RichText::documentFromRtf("{\\rtf1 x}}")->toPlainText(), "x");
}

} // namespace
