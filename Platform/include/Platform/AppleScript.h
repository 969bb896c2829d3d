// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <memory>
#include <string>

namespace Platform {

// A script object: compiled once, then executed. The error text says what went wrong.
class NSAppleScript {
public:
    virtual ~NSAppleScript() = default;
    virtual bool compileAndReturnError(std::string* errorInfo) = 0;
    virtual bool executeAndReturnError(std::string* errorInfo) = 0;
};

// Makes script objects from source text.
class AppleScriptService {
public:
    virtual ~AppleScriptService() = default;
    virtual std::unique_ptr<NSAppleScript> initWithSource(const std::string& source) = 0;
};

} // namespace Platform
