/*
 * Keeps recently used text outlines in one process-wide store behind a mutex. A request searches
 * the store first; on a miss it lays the text out with no lock held, offers the result to the
 * store and returns it. Entries are ordered by use, and the oldest go when the count or the byte
 * total passes its limit.
 */
#include "core/render/kept_text_outlines.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

namespace glyfana {

namespace {

constexpr std::size_t kMostKept = 32;
constexpr std::size_t kMostBytes = std::size_t{16} << 20;

struct Kept
{
    TextFont font;
    QString text;
    std::shared_ptr<const TextOutlines> outlines;
    std::size_t bytes = 0;

    bool holds(const TextFont &of, const QString &forText) const
    {
        return text == forText && sameTextFont(font, of);
    }
};

// An estimate from the edges in use; spare vector capacity, the font and the text are not counted.
std::size_t bytesOf(const TextOutlines &outlines)
{
    std::size_t bytes = sizeof outlines;
    for (const FlatFill &fill : outlines.fills)
        bytes += sizeof fill + fill.edges.size() * sizeof(FlatFill::Edge);
    return bytes;
}

class OutlineStore
{
public:
    std::shared_ptr<const TextOutlines> find(const TextFont &font, const QString &text)
    {
        const std::lock_guard lock(m_mutex);
        for (auto entry = m_kept.begin(); entry != m_kept.end(); ++entry) {
            if (entry->holds(font, text)) {
                // Moves the hit to the end, the most recent place: finding A in A, B, C leaves B,
                // C, A. The iterator then points at another entry, hence back().
                std::rotate(entry, entry + 1, m_kept.end());
                return m_kept.back().outlines;
            }
        }
        return nullptr;
    }

    void keep(const TextFont &font, const QString &text, std::shared_ptr<const TextOutlines> outlines)
    {
        const std::size_t bytes = bytesOf(*outlines);
        // An entry over the whole budget is refused; admitting it would push out every other entry
        // and then itself.
        if (bytes > kMostBytes)
            return;
        const std::lock_guard lock(m_mutex);
        // Two threads can miss on the same text and both lay it out; the first to arrive here is
        // kept.
        for (const Kept &entry : m_kept) {
            if (entry.holds(font, text))
                return;
        }
        m_kept.push_back({font, text, std::move(outlines), bytes});
        m_bytes += bytes;
        std::size_t dropped = 0;
        // Counts the entries to drop first, then erases them in one move: a 33rd small entry drops
        // just the oldest.
        while (m_kept.size() - dropped > kMostKept || m_bytes > kMostBytes)
            m_bytes -= m_kept[dropped++].bytes;
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(dropped));
    }

private:
    std::mutex m_mutex;
    std::vector<Kept> m_kept; // oldest use first
    std::size_t m_bytes = 0;
};

// Never destroyed: the fonts it holds would otherwise be let go after the application's font
// caches.
OutlineStore &store()
{
    static OutlineStore *const kept = new OutlineStore;
    return *kept;
}

} // namespace

std::shared_ptr<const TextOutlines> keptTextOutlines(const TextFont &font, const QString &text)
{
    if (auto outlines = store().find(font, text))
        return outlines;
    auto outlines = std::make_shared<const TextOutlines>(textOutlines(font, text));
    // The store shares ownership, so the caller's outlines outlive their eviction.
    store().keep(font, text, outlines);
    return outlines;
}

} // namespace glyfana
