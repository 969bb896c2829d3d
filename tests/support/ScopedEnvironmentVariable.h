// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Sets (or, with none, removes) an environment variable for one scope and restores what was there
// before, also when an assertion ends the test early.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
        : mName(std::move(name))
    {
        if (const char* previous = std::getenv(mName.c_str()))
            mPrevious = previous;
        apply(value);
    }
    ~ScopedEnvironmentVariable() { apply(mPrevious); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    void apply(const std::optional<std::string>& value) const
    {
        if (value)
            setenv(mName.c_str(), value->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }

    std::string mName;
    std::optional<std::string> mPrevious;
};

// Several variables set for one scope; each is restored, the last set first.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        while (!mVariables.empty())
            mVariables.pop_back();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets (or, with none, removes) name until the end of this scope.
    void set(std::string name, const std::optional<std::string>& value)
    {
        mVariables.push_back(std::make_unique<ScopedEnvironmentVariable>(std::move(name), value));
    }

private:
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> mVariables;
};

} // namespace TestSupport
