// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/RichText.h"

#include <QColor>
#include <QTextCursor>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <vector>

namespace Platform::RichText {

namespace {

// \'hh is a byte of the Windows-1252 code page (\ansi): Latin-1 but for 0x80 to 0x9F.
QChar fromWindows1252(unsigned char byte)
{
    static constexpr char16_t k80To9F[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                             0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return QChar(byte >= 0x80 && byte <= 0x9F ? k80To9F[byte - 0x80] : char16_t{byte});
}

// Word's largest font size, 1638 points, in the half-points of \fs.
constexpr int kLargestHalfPoints = 3276;

// What a group carries: its character and paragraph look, and whether its text is shown.
struct GroupState {
    QTextCharFormat format;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1; // \ucN: fallback characters after each \uN
    bool skipped = false;
    bool colorTable = false;
};

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf)
        : mRtf(rtf), mDocument(std::make_unique<QTextDocument>()), mCursor(mDocument.get())
    {
    }

    std::unique_ptr<QTextDocument> read(std::string* error)
    {
        if (mRtf.substr(0, 5) != "{\\rtf")
            return fail(error, "it does not begin with {\\rtf");
        mCursor.beginEditBlock();
        while (mPosition < mRtf.size()) {
            const char c = mRtf[mPosition++];
            if (c == '{')
                mGroups.push_back(mGroups.empty() ? GroupState() : mGroups.back());
            else if (c == '}') {
                if (mGroups.empty())
                    return fail(error, "a group closes that was never opened");
                mGroups.pop_back();
                if (mGroups.empty())
                    break;
            } else if (mGroups.empty())
                return fail(error, "there is text outside the outermost group");
            else if (c == '\\')
                controlSymbolOrWord();
            else if (c != '\r' && c != '\n')
                text(fromWindows1252(static_cast<unsigned char>(c)));
        }
        if (!mGroups.empty())
            return fail(error, "a group is never closed");
        mCursor.endEditBlock();
        return std::move(mDocument);
    }

private:
    std::unique_ptr<QTextDocument> fail(std::string* error, const std::string& reason)
    {
        if (error)
            *error = reason;
        return nullptr;
    }

    GroupState& state() { return mGroups.back(); }

    void controlSymbolOrWord()
    {
        if (mPosition >= mRtf.size())
            return;
        const char c = mRtf[mPosition];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++mPosition;
            controlSymbol(c);
            return;
        }
        std::string word;
        while (mPosition < mRtf.size() && std::isalpha(static_cast<unsigned char>(mRtf[mPosition])))
            word += mRtf[mPosition++];
        std::optional<int> parameter;
        const std::size_t digits = mPosition;
        if (mPosition < mRtf.size() && mRtf[mPosition] == '-')
            ++mPosition;
        while (mPosition < mRtf.size() && std::isdigit(static_cast<unsigned char>(mRtf[mPosition])))
            ++mPosition;
        bool outOfRange = false;
        if (mPosition > digits && std::isdigit(static_cast<unsigned char>(mRtf[mPosition - 1]))) {
            int value = 0;
            const char* first = mRtf.data() + digits;
            outOfRange = std::from_chars(first, mRtf.data() + mPosition, value).ec != std::errc();
            parameter = value;
        } else
            mPosition = digits;
        if (mPosition < mRtf.size() && mRtf[mPosition] == ' ')
            ++mPosition; // the delimiter belongs to the control word
        if (!outOfRange) // a number no RTF writer makes: the word is skipped like an unknown one
            controlWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            // Two hex digits; fewer (a damaged text) are passed over and stand for nothing.
            const std::string_view hex = mRtf.substr(mPosition, 2);
            unsigned char byte = 0;
            const auto read = std::from_chars(hex.data(), hex.data() + hex.size(), byte, 16);
            mPosition += static_cast<std::size_t>(read.ptr - hex.data());
            if (read.ec == std::errc() && read.ptr == hex.data() + 2)
                text(fromWindows1252(byte));
        } else if (c == '*')
            state().skipped = true;
        else if (c == '~')
            text(QChar(0x00A0));
        else if (c == '\n' || c == '\r')
            paragraph();
        else
            text(QChar(c)); // \\ \{ \}
    }

    void controlWord(const std::string& word, std::optional<int> parameter)
    {
        QTextCharFormat& format = state().format;
        const bool on = parameter.value_or(1) != 0;
        if (word == "b")
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            format.setFontItalic(on);
        else if (word == "fs" && parameter && *parameter > 0)
            format.setFontPointSize(std::min(*parameter, kLargestHalfPoints) / 2.0);
        else if (word == "cf")
            setColor(parameter.value_or(0));
        else if (word == "plain")
            format = QTextCharFormat();
        else if (word == "pard")
            state().alignment = Qt::AlignLeft;
        else if (word == "qc")
            state().alignment = Qt::AlignHCenter;
        else if (word == "ql")
            state().alignment = Qt::AlignLeft;
        else if (word == "par")
            paragraph();
        else if (word == "line")
            text(QChar::LineSeparator);
        else if (word == "tab")
            text(QChar('\t'));
        else if (word == "uc" && parameter)
            state().unicodeSkip = std::max(0, *parameter);
        else if (word == "u" && parameter && *parameter >= -32768 && *parameter <= 65535)
            unicode(*parameter); // else the fallback characters stand in for it
        else if (word == "colortbl")
            state().colorTable = true;
        else if (word == "red" || word == "green" || word == "blue")
            colorComponent(word, parameter.value_or(0));
        else if (word == "fonttbl" || word == "stylesheet" || word == "info")
            state().skipped = true;
    }

    void unicode(int code)
    {
        text(QChar(static_cast<char16_t>(code < 0 ? code + 65536 : code)));
        for (int skip = state().unicodeSkip; skip > 0 && mPosition < mRtf.size(); --skip) {
            if (mRtf.substr(mPosition, 2) == "\\'")
                mPosition = std::min(mPosition + 4, mRtf.size());
            else if (mRtf[mPosition] == '{' || mRtf[mPosition] == '}')
                break;
            else
                ++mPosition;
        }
    }

    void colorComponent(const std::string& component, int value)
    {
        if (!state().colorTable)
            return;
        if (!mColorPending)
            mColorPending = QColor(0, 0, 0);
        value = std::clamp(value, 0, 255);
        if (component == "red")
            mColorPending->setRed(value);
        else if (component == "green")
            mColorPending->setGreen(value);
        else
            mColorPending->setBlue(value);
    }

    void setColor(int index)
    {
        if (index > 0 && index < static_cast<int>(mColors.size()) && mColors[index])
            state().format.setForeground(*mColors[index]);
        else
            state().format.clearForeground();
    }

    void text(QChar c)
    {
        if (state().colorTable) {
            if (c == QLatin1Char(';')) { // ends one entry; an empty entry is the automatic colour
                mColors.push_back(mColorPending);
                mColorPending.reset();
            }
            return;
        }
        if (state().skipped)
            return;
        alignBlock();
        mCursor.insertText(QString(c), state().format);
    }

    void paragraph()
    {
        if (state().skipped || state().colorTable)
            return;
        alignBlock();
        mCursor.insertBlock();
    }

    void alignBlock()
    {
        if (mCursor.blockFormat().alignment() == state().alignment)
            return;
        QTextBlockFormat block = mCursor.blockFormat();
        block.setAlignment(state().alignment);
        mCursor.setBlockFormat(block);
    }

    std::string_view mRtf;
    std::size_t mPosition = 0;
    std::unique_ptr<QTextDocument> mDocument;
    QTextCursor mCursor;
    std::vector<GroupState> mGroups;
    std::vector<std::optional<QColor>> mColors;
    std::optional<QColor> mColorPending;
};

} // namespace

std::unique_ptr<QTextDocument> documentFromRtf(std::string_view rtf, std::string* error)
{
    return RtfReader(rtf).read(error);
}

std::unique_ptr<QTextDocument> documentWithContentsOfFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "it cannot be opened";
        return nullptr;
    }
    std::string bytes(kLargestFile + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        if (error)
            *error = "it cannot be read";
        return nullptr;
    }
    if (static_cast<std::size_t>(in.gcount()) > kLargestFile) {
        if (error)
            *error = "it is larger than " + std::to_string(kLargestFile / 1024) + " KiB";
        return nullptr;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return documentFromRtf(bytes, error);
}

} // namespace Platform::RichText
