// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ReplaceFile.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

namespace fs = std::filesystem;

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> replaceFile(const fs::path& file, const fs::path& temporary,
                                       std::span<const std::uint8_t> bytes, mode_t mode)
{
    const auto fail = [&](const std::string& step) {
        const std::string reason = step + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return std::optional<std::string>(reason);
    };
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (fd.get() < 0)
        return fail("creating " + temporary.string());
    // A temporary left by a killed writer may carry another mode.
    if (::fchmod(fd.get(), mode) != 0 || !writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return fail("writing " + temporary.string());
    if (::close(fd.release()) != 0)
        return fail("closing " + temporary.string());
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("renaming " + temporary.string());
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        return std::string("flushing the folder ") + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<fs::path> uniqueTemporaryBeside(const fs::path& file)
{
    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        return std::nullopt;
    return fs::path(pattern);
}

} // namespace Platform
