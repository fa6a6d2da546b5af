#pragma once
// Reading the text grids (ASCII grids, point lists): the whole file mapped
// into memory once, lines taken from it with CR LF, LF or CR ends, and
// numbers parsed in place, separated by blanks, tabs, commas or line ends.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <charconv>
#include <cstdint>
#include <optional>

struct TTopoHeaderExt;

namespace ovninfo {

// The fields every text grid header sets alike: the layout, byte order
// "I", one band and block, nBits 64, the file name, and the band and block
// properties from the definition files.
void setTextGridFields(const QString& fileName, TTopoHeaderExt& header, const QString& layout);

// Where a read of a mapped text stands.
class TextCursor {
public:
    TextCursor() = default;
    TextCursor(const char* begin, const char* end) : p_(begin), end_(end) {}

    int64_t remaining() const { return end_ - p_; }
    bool atEnd() const { return p_ >= end_; }
    const char* position() const { return p_; }

    // The next line without its end; nullopt at the end of the text. A line
    // longer than limit gives its first limit + 1 characters (and the rest
    // of it is skipped).
    std::optional<QByteArray> line(int limit)
    {
        if (p_ >= end_)
            return std::nullopt;
        const char* start = p_;
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r')
            ++p_;
        const int64_t n = p_ - start;
        if (p_ < end_) {
            if (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n')
                ++p_;
            ++p_;
        }
        return QByteArray(start, int(std::min<int64_t>(n, int64_t(limit) + 1)));
    }

    // The next number; false at the end of the text or where the text there
    // is no number followed by a separator.
    bool number(double& v)
    {
        while (p_ < end_ && isSeparator(*p_))
            ++p_;
        if (p_ >= end_)
            return false;
        const char* p = p_;
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            ++p;
        }
        // Plain decimals of up to 15 digits: the digits as an exact integer
        // divided by an exact power of ten is the correctly rounded value.
        uint64_t m = 0;
        int digits = 0, decimals = 0;
        while (p < end_ && unsigned(*p - '0') < 10) {
            m = m * 10 + unsigned(*p - '0');
            ++digits;
            ++p;
        }
        if (p < end_ && *p == '.') {
            ++p;
            while (p < end_ && unsigned(*p - '0') < 10) {
                m = m * 10 + unsigned(*p - '0');
                ++digits;
                ++decimals;
                ++p;
            }
        }
        if (digits > 0 && digits <= 15 && decimals <= 22 && (p >= end_ || isSeparator(*p))) {
            static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            const double x = double(m) / kPowers[decimals];
            v = negative ? -x : x;
            p_ = p;
            return true;
        }
        // Everything else (exponents, long mantissas) the general way.
        const char* s = p_ + (*p_ == '+' ? 1 : 0);
        const auto [next, ec] = std::from_chars(s, end_, v);
        if (ec != std::errc() || (next < end_ && !isSeparator(*next)))
            return false;
        p_ = next;
        return true;
    }

    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

private:
    const char* p_ = nullptr;
    const char* end_ = nullptr;
};

// A whole file, mapped when it can be, else read.
class MappedText {
public:
    bool open(const QString& name);
    TextCursor cursor() const { return TextCursor(data_, data_ + size_); }
    int64_t size() const { return size_; }

private:
    QFile file_;
    QByteArray copy_;
    const char* data_ = nullptr;
    int64_t size_ = 0;
};

} // namespace ovninfo
