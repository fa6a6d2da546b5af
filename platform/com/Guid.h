#pragma once
// Class and interface identifiers of the component runtime.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace com {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    // Parses "{0DC84BD5-A43B-11D4-9334-00600895A623}" (braces optional, any
    // letter case). constexpr so identifiers can be class constants; a
    // malformed literal fails to compile when used in a constant expression
    // and gives the null identifier at run time.
    static constexpr Guid parse(std::string_view text)
    {
        Guid g;
        if (!text.empty() && text.front() == '{') text.remove_prefix(1);
        if (!text.empty() && text.back() == '}') text.remove_suffix(1);
        if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
            return Guid{};
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        auto field = [&](std::size_t pos, std::size_t len, uint64_t& out) -> bool {
            out = 0;
            for (std::size_t i = 0; i < len; ++i) {
                const int h = hex(text[pos + i]);
                if (h < 0) return false;
                out = (out << 4) | static_cast<uint64_t>(h);
            }
            return true;
        };
        uint64_t a = 0, b = 0, c = 0, d = 0, e = 0;
        if (!field(0, 8, a) || !field(9, 4, b) || !field(14, 4, c) || !field(19, 4, d) || !field(24, 12, e))
            return Guid{};
        g.data1 = static_cast<uint32_t>(a);
        g.data2 = static_cast<uint16_t>(b);
        g.data3 = static_cast<uint16_t>(c);
        g.data4[0] = static_cast<uint8_t>(d >> 8);
        g.data4[1] = static_cast<uint8_t>(d);
        for (int i = 0; i < 6; ++i)
            g.data4[2 + i] = static_cast<uint8_t>(e >> (8 * (5 - i)));
        return g;
    }

    constexpr bool isNull() const { return *this == Guid{}; }
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
    QString toString() const;

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

// A literal identifier: com::guid("{...}").
consteval Guid guid(std::string_view text)
{
    const Guid g = Guid::parse(text);
    if (g.isNull() && text != "{00000000-0000-0000-0000-000000000000}")
        throw "malformed identifier"; // compile-time error in a consteval context
    return g;
}

} // namespace com

template <>
struct std::hash<com::Guid> {
    std::size_t operator()(const com::Guid& g) const noexcept
    {
        std::size_t h = g.data1;
        h = h * 31 + g.data2;
        h = h * 31 + g.data3;
        for (auto b : g.data4) h = h * 31 + b;
        return h;
    }
};
