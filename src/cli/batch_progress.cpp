/*
 * Shows how a batch is getting on, in one of three forms picked by the factory at the end:
 * nothing, warnings alone, or a terminal line redrawn in place. The terminal form remembers
 * whether its line is on screen, and every other output erases that line first. Time comes from a
 * clock passed in, so rates and the redraw limit follow whatever clock the caller supplies.
 */
#include "cli/batch_progress.h"

#include <chrono>
#include <cmath>

namespace glyfana {

namespace {

void put(std::FILE *stream, const QString &text)
{
    // Flushed at once because the progress line has no line end to push it out of a line-buffered
    // stream.
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

class SilentProgress final : public BatchProgress
{
public:
    void written(std::size_t) override {}
    void warning(const QString &) override {}
    void interrupted() override {}
    void finished() override {}
};

class WarningLines final : public BatchProgress
{
public:
    explicit WarningLines(std::FILE *stream) : stream_(stream) {}
    void written(std::size_t) override {}
    void warning(const QString &line) override { put(stream_, line + QLatin1Char('\n')); }
    void interrupted() override {}
    void finished() override {}

private:
    std::FILE *stream_;
};

QString plural(std::size_t count, const char *one, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(count == 1 ? one : many);
}

// Rounds up, so 0.2 seconds shows as 1 s rather than 0. 59.3 becomes 60 and shows as 1 min 00 s;
// 125 shows as 2 min 05 s.
QString timeLeft(double seconds)
{
    const long whole = std::lround(std::ceil(seconds));
    if (whole < 60)
        return QString::number(whole) + QStringLiteral(" s left");
    return QString::number(whole / 60) + QStringLiteral(" min ") +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0')) + QStringLiteral(" s left");
}

// Redraws its line from the start and clears what a longer line before it left; a redraw at most
// every tenth of a second keeps a fast batch from spending its time on the terminal.
class TerminalLine final : public BatchProgress
{
public:
    // The start time calls the stored clock, so the clock member must stay declared before it.
    TerminalLine(std::size_t total, std::FILE *stream, SecondsClock clock)
        : total_(total), stream_(stream), clock_(std::move(clock)), start_(clock_())
    {
    }

    // Takes the running total, not an increment. The first call and the one that reaches the total
    // draw whatever the time since the last.
    void written(std::size_t done) override
    {
        done_ = done;
        const double now = clock_();
        if (shown_ && now - lastDrawn_ < 0.1 && done != total_)
            return;
        lastDrawn_ = now;
        draw(now);
    }

    // The warning takes the progress line's place and scrolls up, and the line is drawn again
    // below it.
    void warning(const QString &line) override
    {
        ++warnings_;
        put(stream_, clear() + line + QLatin1Char('\n'));
        if (shown_)
            draw(clock_());
    }

    void interrupted() override
    {
        put(stream_, clear());
        // Marks the line as gone, so the next picture written redraws it without waiting for the
        // tenth of a second.
        shown_ = false;
    }

    void finished() override
    {
        // Counts the pictures done, not the total, so a batch that stopped early is summed up
        // correctly.
        QString summary = plural(done_, "picture", "pictures") + QStringLiteral(" in ") +
                          QString::number(clock_() - start_, 'f', 1) + QStringLiteral(" s");
        if (warnings_ > 0)
            summary += QStringLiteral(", ") + plural(warnings_, "warning", "warnings");
        put(stream_, clear() + summary + QLatin1Char('\n'));
        shown_ = false;
    }

private:
    // Returns to the first column and erases to the line's end; empty when no line is shown, so
    // nothing else is wiped.
    QString clear() const { return shown_ ? QStringLiteral("\r\x1b[K") : QString(); }

    void draw(double now)
    {
        QString line = QStringLiteral("\r\x1b[K") + QString::number(done_) + QLatin1Char('/') +
                       plural(total_, "picture", "pictures");
        const double elapsed = now - start_;
        // Guards both divisions, by the elapsed time and by the rate. With 30 of 120 done in 10
        // seconds the rate is 3.0 and the remaining 90 give 30 s left.
        if (elapsed > 0 && done_ > 0) {
            const double rate = double(done_) / elapsed;
            line += QStringLiteral(", ") + QString::number(rate, 'f', rate < 10 ? 1 : 0) +
                    QStringLiteral(" a second");
            if (done_ < total_)
                line += QStringLiteral(", ") + timeLeft(double(total_ - done_) / rate);
        }
        put(stream_, line);
        shown_ = true;
    }

    const std::size_t total_;
    std::FILE *const stream_;
    const SecondsClock clock_;
    const double start_;
    std::size_t done_ = 0;
    std::size_t warnings_ = 0;
    double lastDrawn_ = 0;
    bool shown_ = false;
};

} // namespace

// A steady clock never runs backwards, so a change of the system time cannot make the elapsed time
// negative.
SecondsClock steadySeconds()
{
    return [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

std::unique_ptr<BatchProgress> batchProgress(std::size_t total, std::FILE *stream, bool terminal, bool quiet,
                                             SecondsClock clock)
{
    // Quiet is tested first and so wins on a terminal too, silencing even warnings.
    if (quiet)
        return std::make_unique<SilentProgress>();
    if (!terminal)
        return std::make_unique<WarningLines>(stream);
    return std::make_unique<TerminalLine>(total, stream, std::move(clock));
}

} // namespace glyfana
