/*
 * Stores the frame's place and maximised flag as five whole numbers in a small file and reads them
 * back. load and save share one key order, so an index into the number array means the same in
 * both. Loading is all or nothing: a single unusable number discards the whole state.
 */
#include "ui/app/frame_state.h"

#include "ui/common/store_file.h"

#include <QStandardPaths>

#include <array>

namespace glyfana {

namespace {

// Larger than any screen, small enough that a frame of it costs nothing to make.
constexpr int kLargestExtent = 100000;

const std::array<QString, 5> &keys()
{
    static const std::array<QString, 5> names{QStringLiteral("Frame/Left"), QStringLiteral("Frame/Top"),
                                              QStringLiteral("Frame/Width"), QStringLiteral("Frame/Height"),
                                              QStringLiteral("Frame/Maximized")};
    return names;
}

} // namespace

QString FrameStateStore::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/frame.ini");
}

FrameStateStore::FrameStateStore(QString givenFile) : file(std::move(givenFile)) {}

std::optional<FrameState> FrameStateStore::load() const
{
    const StoreFile::Entries entries = StoreFile::entries(file);
    std::array<int, 5> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) {
        bool ok = false;
        numbers[i] = entries.value(keys()[i]).toInt(&ok);
        // The bounds cover the position too, which may be negative, as on a screen left of the
        // primary one.
        if (!ok || numbers[i] < -kLargestExtent || numbers[i] > kLargestExtent)
            return std::nullopt;
    }
    // Zero and negative numbers pass the range test above, but a width of 0 or -5 is no size for a
    // frame.
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return FrameState{QRect(numbers[0], numbers[1], numbers[2], numbers[3]), numbers[4] != 0};
}

void FrameStateStore::save(const FrameState &state) const
{
    // Starts from what the file already holds, so entries under other keys are written back along
    // with the new numbers.
    StoreFile::Entries entries = StoreFile::entries(file);
    const std::array<int, 5> numbers{state.geometry.x(), state.geometry.y(), state.geometry.width(),
                                     state.geometry.height(), state.maximised ? 1 : 0};
    for (size_t i = 0; i < numbers.size(); ++i)
        entries.insert(keys()[i], QString::number(numbers[i]));
    StoreFile::write(file, entries);
}

} // namespace glyfana
