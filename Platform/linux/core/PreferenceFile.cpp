// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PreferenceFile.h"

#include "FileDescriptor.h"
#include "ReplaceFile.h"

#include "Platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace Platform {
namespace {

namespace fs = std::filesystem;

// Far beyond any real domain (a few KB), small enough that reading one never threatens memory.
constexpr off_t kMaximumFileBytes = 8 * 1024 * 1024;

std::string errorText()
{
    return std::strerror(errno);
}

enum class ReadResult { complete, tooLarge, failed };

// A path that is no regular file is met at every read: the log names each such object once.
class RefusedPaths {
public:
    // True the first time for this path and the object it leads to (of its kind: numbers are reused).
    bool firstRefusal(const fs::path& path, const struct stat& info)
    {
        const std::lock_guard lock(mMutex);
        return mRefused.emplace(path, info.st_mode & S_IFMT, info.st_dev, info.st_ino).second;
    }

private:
    std::mutex mMutex;
    std::set<std::tuple<fs::path, mode_t, dev_t, ino_t>> mRefused;
};

RefusedPaths& refusedPaths()
{
    static RefusedPaths paths;
    return paths;
}

// Reads to the end; stops past limit bytes, also for a file that grows while it is read.
ReadResult readAll(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        if (bytes.size() > limit)
            return ReadResult::tooLarge;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadResult::failed;
        if (n == 0)
            return ReadResult::complete;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

std::string utcTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool makeDirectory(const fs::path& directory)
{
    std::error_code error;
    if (directory.has_parent_path())
        fs::create_directories(directory.parent_path(), error);
    if (error) {
        NSLog("cannot create " + directory.parent_path().string() + ": " + error.message() +
              "; preferences are not saved");
        return false;
    }
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        NSLog("cannot create " + directory.string() + ": " + errorText() + "; preferences are not saved");
        return false;
    }
    return true;
}

} // namespace

PreferenceFile::Lock::~Lock()
{
    if (mFd >= 0)
        ::close(mFd); // closing the last descriptor releases the flock
}

PreferenceFile::PreferenceFile(const fs::path& directory, const std::string& domain)
    : mDirectory(directory), mPath(directory / (domain + ".plist")),
      mLockPath(directory / (domain + ".plist.lock")), mTempPath(directory / (domain + ".plist.tmp"))
{
}

bool PreferenceFile::exists() const
{
    struct stat info {};
    return ::stat(mPath.c_str(), &info) == 0;
}

std::optional<PreferenceFile::Lock> PreferenceFile::lock(bool createDirectory) const
{
    if (createDirectory && !makeDirectory(mDirectory))
        return std::nullopt;
    FileDescriptor fd(::open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        NSLog("cannot open the lock file " + mLockPath.string() + ": " + errorText());
        return std::nullopt;
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            NSLog("cannot lock " + mLockPath.string() + ": " + errorText());
            return std::nullopt;
        }
    }
    return Lock(fd.release());
}

std::optional<PlistDictionary> PreferenceFile::read(const Lock& /*held*/) const
{
    // Without blocking: opening a FIFO for reading would wait for a writer for ever.
    FileDescriptor fd(::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return PlistDictionary{};
        NSLog("cannot read the preference file " + mPath.string() + ": " + errorText());
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        NSLog("cannot read the preference file " + mPath.string() + ": " + errorText());
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        if (refusedPaths().firstRefusal(mPath, info))
            NSLog(
                "the preference file " + mPath.string() +
                " is not a regular file (a device, FIFO, socket or directory); it is left as it is, not read "
                "and not written");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    const ReadResult result =
        info.st_size > kMaximumFileBytes ? ReadResult::tooLarge : readAll(fd.get(), bytes, kMaximumFileBytes);
    if (result == ReadResult::failed) {
        NSLog("cannot read the preference file " + mPath.string() + ": " + errorText());
        return std::nullopt;
    }
    std::string damage = "is larger than " + std::to_string(kMaximumFileBytes / (1024 * 1024)) + " MiB";
    if (result == ReadResult::complete) {
        auto value = parsePropertyList(bytes);
        if (auto dictionary = value ? value->getIf<PlistDictionary>() : nullptr)
            return std::move(*dictionary);
        damage = "is not a property-list dictionary";
    }
    if (!moveAside(damage))
        return std::nullopt;
    return PlistDictionary{};
}

bool PreferenceFile::moveAside(const std::string& damage) const
{
    const std::string base = mPath.string() + ".damaged-" + utcTimestamp();
    std::string aside = base;
    // Never replace an earlier damaged copy taken in the same second.
    for (int attempt = 2;
         ::renameat2(AT_FDCWD, mPath.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0; ++attempt) {
        if (errno != EEXIST || attempt > 100) {
            NSLog("the preference file " + mPath.string() + " " + damage + " and cannot be moved aside to " +
                  aside + ": " + errorText() + "; it is left as it is and not written");
            return false;
        }
        aside = base + '-' + std::to_string(attempt);
    }
    NSLog("the preference file " + mPath.string() + " " + damage + "; moved it aside to " + aside +
          " and started the domain empty");
    return true;
}

bool PreferenceFile::write(const PlistDictionary& contents, const Lock& /*held*/) const
{
    const auto bytes = serializePropertyList(PlistValue(contents), PlistFormat::Xml);
    if (const auto failure = replaceFile(mPath, mTempPath, bytes, 0600)) {
        NSLog("cannot save the preference file " + mPath.string() + " (" + *failure + ")");
        return false;
    }
    return true;
}

} // namespace Platform
