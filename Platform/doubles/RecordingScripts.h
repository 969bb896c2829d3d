// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/AppleScript.h"

#include <string>
#include <vector>

namespace Doubles {

// Script objects that record what was compiled and executed; compiling succeeds unless the test
// says otherwise.
class RecordingScripts : public Platform::AppleScriptService {
public:
    std::unique_ptr<Platform::NSAppleScript> initWithSource(const std::string& source) override
    {
        return std::make_unique<Script>(*this, source);
    }

    bool compiles = true;
    std::vector<std::string> compiled;
    std::vector<std::string> executed;

private:
    class Script : public Platform::NSAppleScript {
    public:
        Script(RecordingScripts& owner, std::string source) : mOwner(owner), mSource(std::move(source)) {}
        bool compileAndReturnError(std::string* errorInfo) override
        {
            mOwner.compiled.push_back(mSource);
            if (!mOwner.compiles && errorInfo)
                *errorInfo = "does not compile";
            return mOwner.compiles;
        }
        bool executeAndReturnError(std::string*) override
        {
            mOwner.executed.push_back(mSource);
            return true;
        }

    private:
        RecordingScripts& mOwner;
        std::string mSource;
    };
};

} // namespace Doubles
