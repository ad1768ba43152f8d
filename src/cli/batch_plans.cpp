/*
 * Plans a batch's lines on several threads that draw indexes from one shared counter. Each index
 * has its own slot for a plan or a refusal, so slots need no lock. A flag per line then wakes
 * those waiting for it, and a latch counts the lines still open.
 */
#include "cli/batch_plans.h"

#include <algorithm>
#include <new>
#include <variant>

namespace glyfana {

// Options and texts are kept by reference and must outlive this object. A first refusal equal to
// the count means none.
BatchPlans::BatchPlans(const RenderOptions &options, const QStringList &texts)
    : options_(options), texts_(texts), count_(static_cast<std::size_t>(texts.size())), plans_(count_),
      refusals_(count_), made_(std::make_unique<std::atomic<bool>[]>(count_)), firstRefused_(count_),
      left_(static_cast<std::ptrdiff_t>(count_))
{
}

void BatchPlans::makeAll()
{
    while (next_.load(std::memory_order_relaxed) < count_) {
        const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        // Several threads can pass the loop's check for the last line, so the taken index is
        // checked again.
        if (index >= count_)
            return;
        if (index < firstRefused_.load(std::memory_order_acquire)) {
            // Stands as the refusal if planning runs out of memory.
            std::variant<PicturePlan, OptionError> planned = OptionError{kOutOfMemory, 1};
            try {
                planned = planPicture(options_, texts_[static_cast<qsizetype>(index)]);
            } catch (const std::bad_alloc &) {
            }
            if (auto *refused = std::get_if<OptionError>(&planned)) {
                refusals_[index] = std::move(*refused);
                std::size_t first = firstRefused_.load(std::memory_order_relaxed);
                // Keeps the smallest index: after 7, a refusal at 3 replaces it and one at 9 does
                // not.
                while (index < first &&
                       !firstRefused_.compare_exchange_weak(first, index, std::memory_order_release)) {
                }
            } else {
                plans_[index] = std::get<PicturePlan>(planned);
            }
        }
        // Skipped lines are marked too, or their waiters would never wake.
        made_[index].store(true, std::memory_order_release);
        made_[index].notify_all();
        left_.count_down();
    }
}

const PicturePlan *BatchPlans::waitFor(std::size_t index)
{
    made_[index].wait(false, std::memory_order_acquire);
    return firstRefused_.load(std::memory_order_acquire) < count_ ? nullptr : &plans_[index];
}

std::optional<std::pair<std::size_t, OptionError>> BatchPlans::firstRefusal()
{
    left_.wait();
    const std::size_t first = firstRefused_.load(std::memory_order_acquire);
    if (first >= count_)
        return std::nullopt;
    return std::make_pair(first, *refusals_[first]);
}

qint64 BatchPlans::largestPicturePixels() const
{
    qint64 largest = 1;
    for (const PicturePlan &plan : plans_)
        largest = std::max(largest, qint64(plan.canvas.width()) * plan.canvas.height());
    return largest;
}

} // namespace glyfana
