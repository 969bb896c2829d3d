// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Any bytes as one of the pane's rich texts: the reader gives a document or a reason, never an
// exception or a read outside the text, and the document lays out.
#include "Platform/RichText.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // fonts, for the layout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto document = Platform::RichText::documentFromRtf(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (document)
        (void)document->size(); // lays it out, as the about box measures the credits
    else if (error.empty())
        std::abort();
    return 0;
}
