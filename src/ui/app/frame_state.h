#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace glyfana {

// Where the frame was and how large, when the program last ended: its normal place, and whether
// it was maximised over it.
struct FrameState
{
    QRect geometry;
    bool maximised = false;

    bool operator==(const FrameState &) const = default;
};

// The frame's state kept across runs in a small store of the program's own in the user's
// configuration folder.
class FrameStateStore
{
public:
    // frame.ini in the program's configuration folder.
    static QString defaultFile();

    explicit FrameStateStore(QString file = defaultFile());

    // Nothing when no usable state was kept (first run, a spoilt or foreign store).
    std::optional<FrameState> load() const;
    void save(const FrameState &state) const;

private:
    QString file;
};

} // namespace glyfana
