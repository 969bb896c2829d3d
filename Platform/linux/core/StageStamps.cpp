// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/StageStamps.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Platform::StageStamps {

namespace {

constexpr std::size_t kRows = 8192;

using Row = std::array<std::atomic<std::uint64_t>, StageCount>;

// Written from the JACK thread, the receive thread and the main thread; read once at exit.
class Table {
public:
    ~Table() { writeOut(); }

    void begin() noexcept
    {
        const std::uint64_t row = mNext.fetch_add(1, std::memory_order_relaxed);
        for (auto& stamp : mRows[row % kRows])
            stamp.store(0, std::memory_order_relaxed);
        mCurrent.store(row, std::memory_order_release);
    }

    void mark(Stage stage) noexcept
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::uint64_t ns = std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
        std::uint64_t unset = 0;
        mRows[mCurrent.load(std::memory_order_acquire) % kRows][stage].compare_exchange_strong(
            unset, ns, std::memory_order_relaxed);
    }

private:
    void writeOut() const
    {
        const char* path = std::getenv("CUEBOLT_STAGE_STAMPS");
        const std::uint64_t rows = mNext.load();
        if (path == nullptr || *path == '\0' || rows == 0)
            return;
        std::FILE* file = std::fopen(path, "w");
        if (file == nullptr)
            return;
        for (std::uint64_t row = rows > kRows ? rows - kRows : 0; row < rows; ++row) {
            for (int stage = 0; stage < StageCount; ++stage)
                std::fprintf(file, stage == 0 ? "%llu" : " %llu",
                             static_cast<unsigned long long>(mRows[row % kRows][stage].load()));
            std::fputc('\n', file);
        }
        std::fclose(file);
    }

    std::array<Row, kRows> mRows{};
    std::atomic<std::uint64_t> mNext{0};
    std::atomic<std::uint64_t> mCurrent{0};
};

Table table;

} // namespace

void beginMessage() noexcept
{
    table.begin();
}

void mark(Stage stage) noexcept
{
    table.mark(stage);
}

} // namespace Platform::StageStamps
