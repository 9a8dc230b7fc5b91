#pragma once
// Numbers as text with the same digits on every machine, whatever its locale.
#include <string>

namespace core {

// General format with at most `precision` significant digits and no trailing
// zeros, as "%.*g" in the C locale: 12.3, 81.25, 1e+10.
std::string FormatGeneral(double value, int precision);

}  // namespace core
