// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "StageBreakdown.h"

#include "BenchReport.h"
#include "Platform/StageStamps.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace Bench {

namespace {

using namespace Platform;
using Row = std::array<std::uint64_t, StageStamps::StageCount>; // nanoseconds, 0: not reached

std::vector<Row> readRows(const std::filesystem::path& stamps)
{
    std::vector<Row> rows;
    std::ifstream file(stamps);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        Row row{};
        for (auto& stamp : row)
            words >> stamp;
        if (words && row[StageStamps::JackCycle] != 0)
            rows.push_back(row);
    }
    return rows;
}

} // namespace

void printStageBreakdown(const std::filesystem::path& stamps, const std::vector<Delivery>& deliveries)
{
    const std::vector<Row> rows = readRows(stamps);
    if (rows.empty()) {
        std::printf("    no stage stamps (a build without CUEBOLT_STAGE_STAMPS, or none written)\n");
        return;
    }
    // Per stage, the time from the last stamp before it; one more for the stand-in's key press.
    std::array<std::vector<double>, StageStamps::StageCount + 1> spans;
    std::size_t paired = 0;
    auto row = rows.begin();
    for (const Delivery& delivery : deliveries) {
        while (row != rows.end() && (*row)[StageStamps::JackCycle] / 1000 < delivery.writtenUs)
            ++row;
        if (row == rows.end())
            break;
        if ((*row)[StageStamps::JackCycle] / 1000 > delivery.pressedUs)
            continue; // a cycle of a later message: this one was not stamped
        ++paired;
        double previousUs = double(delivery.writtenUs);
        for (int stage = 0; stage < StageStamps::StageCount; ++stage) {
            if ((*row)[stage] == 0)
                continue;
            const double us = double((*row)[stage]) / 1000.0;
            spans[stage].push_back(us - previousUs);
            previousUs = us;
        }
        spans[StageStamps::StageCount].push_back(double(delivery.pressedUs) - previousUs);
        ++row;
    }
    std::printf("    stages, %zu of %zu messages stamped (p50 / p99 us):\n", paired, deliveries.size());
    const char* previous = "sender's cycle";
    for (int stage = 0; stage <= StageStamps::StageCount; ++stage) {
        if (spans[stage].empty())
            continue;
        const char* name =
            stage < StageStamps::StageCount ? StageStamps::kStageNames[stage] : "KeyPress read";
        const Percentiles figures = percentiles(spans[stage]);
        std::printf("      %-18s -> %-18s %8.1f / %8.1f  (n=%zu)\n", previous, name, figures.p50, figures.p99,
                    figures.count);
        previous = name;
    }
    std::fflush(stdout);
}

} // namespace Bench
