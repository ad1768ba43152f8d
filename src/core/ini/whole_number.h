#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace glyfana {

// Stored numbers become whole numbers the same way everywhere: blanks around the text are
// ignored, the text is a decimal number with an optional sign and fraction, rounded to the
// nearest whole number with a half going to the even neighbour. Empty text, text that is no
// number, and a result outside the target's range give nothing.
std::optional<std::int64_t> wholeNumberInRange(QStringView text, std::int64_t low, std::int64_t high);

std::optional<std::int16_t> wholeNumber16(QStringView text);
std::optional<std::int32_t> wholeNumber32(QStringView text);

} // namespace glyfana
