/*
 * Formats ints and floats into strings through snprintf, and reads ints back through the shared
 * saturating parser. The float path that takes a caller's format first checks it with
 * TakesOneDouble; only a format that consumes exactly one double reaches snprintf, and any other
 * yields an empty string before anything is formatted. Each function builds its text in a local or
 * heap buffer and returns a std::string made from it.
 */
#include "text/NumberFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "text/DecimalParse.h"

namespace {

constexpr int kFormatBufSize = 65536;

// True when format converts exactly one double: one %[flags][width][.prec][l|L]
// conversion among f F e E g G a A, and otherwise only "%%".
bool TakesOneDouble(const std::string& format) {
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A lone '%' at the very end is no conversion, so the whole format is rejected.
        if (++i >= format.size()) return false;
        if (format[i] == '%') continue;
        while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        }
        if (i < format.size() && format[i] == 'l') ++i;
        // Anything else here, such as '*', 'd' or a second length letter, rejects the format, so
        // snprintf is never asked to read an argument that was not passed.
        if (i >= format.size() || std::string("fFeEgGaA").find(format[i]) == std::string::npos) return false;
        ++conversions;
    }
    // Example: "%5.2f%%" counts one conversion and passes; "%f %f" counts two and fails; a format
    // without any '%' counts zero and fails.
    return conversions == 1;
}

}  // namespace

std::string itoa(int value) {
    char buf[16];
    // 16 bytes hold the longest 32-bit int, "-2147483648", which is 11 characters plus the zero.
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

std::string itostring(int value) { return itoa(value); }

std::string ftoa(float value) {
    char buf[64];  // FLT_MAX in "%f" is 46 characters
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    return buf;
}

std::string ftostring(float value) { return ftoa(value); }

std::string ftoa(float value, std::string format) {
    if (!TakesOneDouble(format)) return std::string();
    std::vector<char> buf(kFormatBufSize);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buf.data(), buf.size(), format.c_str(), static_cast<double>(value));
#pragma GCC diagnostic pop
    return buf.data();
}

int atoi(const std::string& text) { return ParseLeadingInt(text.data(), text.data() + text.size()); }

void sprintf(int size, std::string& out, const char* format, ...) {
    out.clear();
    // A zero-sized buffer could not hold even the terminator that out is copied up to, so out
    // simply stays empty.
    if (size <= 0) return;
    std::vector<char> buf(static_cast<size_t>(size));
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    va_end(args);
    // vsnprintf terminates within size bytes, so longer output arrives cut to size - 1 characters.
    out = buf.data();
}
