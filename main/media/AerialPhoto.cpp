/*
 * Bounds in kilometres become a picture in steps: the odd-bound functions fix the edges,
 * squareCount turns a pair of edges into columns or rows, chooseTileScale picks folder and pixel
 * size from those counts, and tilePlaces lists the files and where they land. Arrow geometry and
 * the two overlay readers stand beside that chain. No state is kept between calls; the readers
 * work on lines already loaded and turn metres into kilometres.
 */
#include "main/media/AerialPhoto.h"

#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace media {

namespace {

// Round half to even, as the runtime's conversions did.
double roundEven(double v) { return std::nearbyint(v); }

QString digits3(int32_t v) { return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')); }

// Unit vector for an angle clockwise from up. Pixel y grows downward, hence the minus: 0 gives (0,
// -1) and a quarter turn gives (1, 0).
QPointF direction(double radians) { return {std::sin(radians), -std::cos(radians)}; }

// The fields of free-format input: comma or blanks between them, text in
// double quotes kept whole.
QStringList fieldsOf(const QString& line)
{
    QStringList out;
    QString field;
    // `have` tells an empty quoted field from no field at all: "" yields an empty text, while
    // several separators in a row yield nothing. So 1,,2 gives two fields, not three.
    bool quoted = false, have = false;
    auto flush = [&] {
        if (have) out << field;
        field.clear();
        have = false;
    };
    for (QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            have = true;
        } else if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
            flush();
        } else {
            field += c;
            have = true;
        }
    }
    // The last field has no separator after it. An unclosed quote ends here too, since its state
    // is not carried to the next line.
    flush();
    return out;
}

} // namespace

float lowerOddBound(float value)
{
    // Rounding comes before the parity test, so a half goes to the even number and then moves
    // down: 196.5 becomes 196, then 195, while 197.5 becomes 198, then 197.
    float v = float(roundEven(value));
    if (std::fmod(v, 2.0f) == 0.0f) v -= 1;
    return v;
}

float upperOddBound(float value)
{
    float v = float(roundEven(value));
    if (std::fmod(v, 2.0f) == 0.0f) v += 1;
    return v;
}

// Both edges count, hence the + 1: bounds 195 and 199 give 4 / 2 + 1 = 3 squares.
int16_t squareCount(float minBound, float maxBound) { return int16_t(roundEven((maxBound - minBound) / 2.0 + 1)); }

TileScale chooseTileScale(int16_t cols, int16_t rows, int32_t screenWidth, int32_t screenHeight)
{
    const int32_t w = int32_t(cols) * 200, h = int32_t(rows) * 200;
    // The test for 50 must come first, because a picture over twice the screen also meets the test
    // for 100. On a 1920-pixel-wide screen 12 columns (2400) give 100 and 20 columns (4000) give
    // 50, if the height asks for no less. An exact fit keeps the larger size.
    if (2 * screenWidth < w || 2 * screenHeight < h) return {QStringLiteral("../Photo/Air_050"), 50};
    if (screenWidth < w || screenHeight < h) return {QStringLiteral("../Photo/Air_100"), 100};
    return {QStringLiteral("../Photo/Air_200"), 200};
}

std::vector<TilePlace> tilePlaces(float minX, float minY, int16_t cols, int16_t rows, int16_t size)
{
    std::vector<TilePlace> out;
    for (int32_t i = 1; i <= cols + 2; ++i)
        for (int32_t j = 1; j <= rows + 2; ++j) {
            // Neighbouring 4-km tiles start only 2 km apart, so they overlap by half. With minX
            // 195, minY 429, 3 by 3 squares and size 200, the first is 4_194_427.jpg at (-200,
            // 500).
            const int32_t x = (i - 1) * 2 + int32_t(minX) - 1, y = (j - 1) * 2 + int32_t(minY) - 2;
            out.push_back({QStringLiteral("4_") + digits3(x) + QLatin1Char('_') + digits3(y) + QStringLiteral(".jpg"),
                           (i - 2) * size, int32_t(roundEven((rows - j + 0.5) * size)), true});
        }
    // These come after the 4-km tiles so that they are drawn over them. Row j counts northward but
    // pixels count downward, hence rows - j: in the same example 195_429.jpg lands at (0, 400),
    // the bottom left.
    for (int32_t i = 1; i <= cols; ++i)
        for (int32_t j = 1; j <= rows; ++j) {
            const int32_t x = (i - 1) * 2 + int32_t(minX), y = (j - 1) * 2 + int32_t(minY);
            out.push_back({digits3(x) + QLatin1Char('_') + digits3(y) + QStringLiteral(".jpg"), (i - 1) * size,
                           (rows - j) * size, false});
        }
    return out;
}

QString unreadTilesText(const std::vector<std::pair<QString, int32_t>>& tiles, const QString& folder)
{
    std::vector<std::pair<int32_t, QStringList>> byError;
    for (const auto& [name, number] : tiles) {
        // A linear search keeps the errors in the order they first came; a sorted map would order
        // them by number.
        auto it = std::find_if(byError.begin(), byError.end(), [n = number](const auto& e) { return e.first == n; });
        if (it == byError.end()) it = byError.insert(byError.end(), {number, {}});
        it->second << name;
    }
    QStringList parts;
    for (const auto& [number, names] : byError) parts << vb::errorText(number) + QStringLiteral(": ") + names.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; ")) + QStringLiteral(" in '") + QDir::toNativeSeparators(folder) + QLatin1Char('\'');
}

Arrow arrowOf(double angle, QPointF tip, double textWidth)
{
    // Turned round, the angle runs from the tip back to the tail. One subtraction is enough for
    // angles from -180 to below 540; the quadrant tests for the label need the result within one
    // turn.
    double a = angle + 180;
    if (a >= 360) a -= 360;
    a = a * M_PI / 180;
    const QPointF d = direction(a), L = direction(a - M_PI / 2), R = direction(a + M_PI / 2);
    const QPointF B = tip + 15 * d;
    const QPointF endL = B + 2.25 * L + 22.5 * d, endR = B + 2.25 * R + 22.5 * d;
    // Head and shaft outline in one round: tip, one barb, down that side of the shaft, across the
    // tail and back up. For angle 0 and tip (100, 100) the barbs lie at y 115 and the tail at
    // 137.5, rounded to 138.
    const QPointF corners[7] = {tip, B + 6.75 * L, B + 2.25 * L, endL, endR, B + 2.25 * R, B + 6.75 * R};
    Arrow arrow;
    for (int k = 0; k < 7; ++k)
        arrow.corners[size_t(k)] = QPoint(int(roundEven(corners[k].x())), int(roundEven(corners[k].y())));
    // The label starts at the outermost tail corner. While the tail points right (a below half a
    // turn) the text runs on from its rightmost corner; otherwise it is shifted left by its width
    // to end at the leftmost one.
    if (a < M_PI / 2) arrow.label = endR;
    else if (a < M_PI) arrow.label = endL;
    else if (a < 3 * M_PI / 2) arrow.label = endR - QPointF(textWidth, 0);
    else arrow.label = endL - QPointF(textWidth, 0);
    return arrow;
}

ContourFile readContourFile(const QStringList& lines)
{
    ContourFile file;
    // Blank lines at the end are no points: a file cut just after a line
    // end would otherwise end its last block by an x of 0.
    qsizetype end = lines.size();
    while (end > 0 && lines[end - 1].trimmed().isEmpty()) --end;
    qsizetype at = 0;
    auto next = [&]() -> std::optional<QStringList> {
        if (at >= end) return std::nullopt;
        return fieldsOf(lines[at++]);
    };
    // A missing field counts as 0, so a short count line fails the check below instead of reading
    // past the list.
    auto number = [](const QStringList& f, int k) { return k < f.size() ? vb::Val(f[k]) : 0.0; };
    while (at < end) {
        ++at; // the block's name
        const auto counts = next();
        if (!counts) {
            file.invalid = true; // the file ends after a block's name
            break;
        }
        const double n = number(*counts, 0), c = number(*counts, 1);
        if (n < 2 || c != 2) {
            file.invalid = true;
            break;
        }
        // A block has the points its count names, unless x = 0 ends it
        // first. One that the file's end (or a point without its y) cuts
        // short is invalid, and none of it is drawn.
        std::vector<QPointF> line;
        bool whole = true;
        for (int32_t k = 1; k <= int32_t(n); ++k) {
            const auto p = next();
            if (!p) {
                whole = false;
                break;
            }
            const double x = number(*p, 0), y = number(*p, 1);
            // This test stands before the one for a missing y, so a lone 0 or a blank line may end
            // a block from the second point on. The first point may have x = 0. The ending line is
            // used up, and the next one read is a name.
            if (k > 1 && x == 0) break;
            if (p->size() < 2) {
                whole = false;
                break;
            }
            line.push_back({float(x / 1000), float(y / 1000)});
        }
        if (!whole) {
            file.invalid = true;
            break;
        }
        file.lines.push_back(std::move(line));
    }
    return file;
}

std::vector<BnaRecord> readBnaFile(const QStringList& lines)
{
    // The fields of the whole file in order, as free-format input reads them.
    QStringList fields;
    // Line ends do not matter here: a record may run over several lines, or several may share one.
    for (const QString& line : lines) fields << fieldsOf(line);
    std::vector<BnaRecord> records;
    qsizetype at = 0;
    auto take = [&]() -> std::optional<QString> {
        if (at >= fields.size()) return std::nullopt;
        return fields[at++];
    };
    // A record needs three fields to start, which is what makes the three unchecked takes below
    // valid. One or two left over at the end are ignored.
    while (at + 2 < fields.size()) {
        BnaRecord r;
        r.name1 = take()->trimmed();
        r.name2 = take()->trimmed();
        int32_t n = std::abs(vb::CInt(vb::Val(*take())));
        double sx = 0, sy = 0;
        int32_t summed = 0;
        for (int32_t k = 1; k <= n; ++k) {
            // Both values are taken before the tests, so an ending pair is used up whole and the
            // next record starts at its name. If the fields run out, the record keeps the points
            // it has, unlike a cut contour block.
            const auto xs = take(), ys = take();
            if (!xs || !ys) break;
            const double x = vb::Val(*xs), y = vb::Val(*ys);
            if (k > 1 && x <= 0) break;
            r.points.push_back({float(x / 1000), float(y / 1000)});
            sx += x;
            sy += y;
            ++summed;
        }
        // The mean of the points summed (not of the count the record gave).
        if (summed > 0) r.labelPoint = QPointF(float(sx / summed / 1000), float(sy / summed / 1000));
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace media
