#pragma once

#include "cli/lettering_output.h"
#include "cli/render_options.h"

#include <QStringList>

#include <atomic>
#include <cstddef>
#include <latch>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace glyfana {

// The plans of a batch's lines, made once each by whichever threads ask, in line order of taking.
// After a line is refused, lines after it are no longer planned; every line before it still is,
// so the first refused line is the one a single thread would have found.
class BatchPlans
{
public:
    BatchPlans(const RenderOptions &options, const QStringList &texts);

    // Makes plans until every line has been taken.
    void makeAll();
    // Waits until the line's plan is made; nullptr when a line has been refused.
    const PicturePlan *waitFor(std::size_t index);
    // Waits until every line is taken and planned; the first refused line and why, if any.
    std::optional<std::pair<std::size_t, OptionError>> firstRefusal();
    // The largest picture planned, in pixels; only after firstRefusal().
    qint64 largestPicturePixels() const;
    const PicturePlan &operator[](std::size_t index) const { return plans_[index]; }

private:
    const RenderOptions &options_;
    const QStringList &texts_;
    const std::size_t count_;
    std::vector<PicturePlan> plans_;
    std::vector<std::optional<OptionError>> refusals_;
    std::unique_ptr<std::atomic<bool>[]> made_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> firstRefused_;
    std::latch left_;
};

} // namespace glyfana
