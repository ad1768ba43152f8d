#pragma once

#include <QString>

namespace glyfana {

// The number a text begins with. Blanks, tabs and line feeds count nowhere in the text; then an
// optional sign, digits with at most one decimal point and an optional exponent, or a whole
// number in hexadecimal after "&H" or in octal after "&O". A text without a leading number reads
// as 0.
struct LeadingNumber
{
    double value = 0.0;
    // The number takes up the whole text (blanks aside): nothing follows it and it has a digit.
    bool wholeText = false;
};

LeadingNumber readLeadingNumber(const QString &text);

// Only the value of readLeadingNumber.
double leadingNumber(const QString &text);

} // namespace glyfana
