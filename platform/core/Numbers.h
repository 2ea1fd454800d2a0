#pragma once
// Rounding and decimal text as the programs use them.
#include <QString>
#include <cstdint>

namespace platform {

// Nearest whole number, an exact half to the even neighbour (never away from zero).
int64_t Round(double v);
int64_t Round(long double v);

// Reads a decimal number written with "." or ","; false when the text is not a number.
bool ParseDecimal(const QString& text, double& value);

// Writes a decimal number with ".".
QString FormatDecimal(double value, int decimals);

// Busy wait until more than `ms` milliseconds have passed on the monotonic tick count.
void WaitMoreThan(int ms);

}  // namespace platform
