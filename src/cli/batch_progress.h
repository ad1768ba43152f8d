#pragma once

#include <QString>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

namespace glyfana {

// What a batch tells on stderr while it runs besides its errors: the pictures written, the
// warnings, and a closing summary.
class BatchProgress
{
public:
    virtual ~BatchProgress() = default;
    // The picture of the done-th line (counted from 1) is in place.
    virtual void written(std::size_t done) = 0;
    virtual void warning(const QString &line) = 0;
    // An error line follows: it must start a line of its own.
    virtual void interrupted() = 0;
    // Every picture is written.
    virtual void finished() = 0;
};

// Seconds since some fixed moment.
using SecondsClock = std::function<double()>;
SecondsClock steadySeconds();

// On a terminal, one line kept up to date (done/total, pictures a second, time left) and a
// summary at the end; elsewhere the warnings alone; with quiet nothing at all.
std::unique_ptr<BatchProgress> batchProgress(std::size_t total, std::FILE *stream, bool terminal, bool quiet,
                                             SecondsClock clock = steadySeconds());

} // namespace glyfana
