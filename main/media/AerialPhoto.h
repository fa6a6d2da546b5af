#pragma once
// The arithmetic of the aerial-photo window as pure functions: bounds on
// odd whole kilometres, the tile scale chosen by the screen, the tiles of
// the two passes and where each lands, the viewpoint arrow, and the
// contour and point-and-polygon overlay files read into figures.
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace media {

// The bound setters: rounded half to even, then an even value moves to
// the odd neighbour outward (down for the lower bounds, up for the upper).
float lowerOddBound(float value);
float upperOddBound(float value);
// 2-km squares between two odd bounds: (max - min) / 2 + 1, rounded.
int16_t squareCount(float minBound, float maxBound);

// The most rows of 2-km tiles composed.
inline constexpr int16_t kMaxTileRows = 25;

struct TileScale {
    QString folder;       // below the program folder, "/" separated
    int16_t size = 200;   // pixels per 2-km tile
};
// 200-pixel tiles, unless the picture is wider or higher than the screen
// (100) or more than twice as wide or high (50). Screen size in pixels.
TileScale chooseTileScale(int16_t cols, int16_t rows, int32_t screenWidth, int32_t screenHeight);

struct TilePlace {
    QString file; // file name in the scale's folder
    int32_t x = 0, y = 0;
    bool doubleTile = false; // a 4-km tile, copied twice as wide and high
};
// Pass 1 (4-km tiles, one tile-column left and half a tile-row up) then
// pass 2 (2-km tiles), in drawing order. Numbers are written with at least
// three digits.
std::vector<TilePlace> tilePlaces(float minX, float minY, int16_t cols, int16_t rows, int16_t size);

// The description of the tiles of a folder that could not be read, for the
// one message about them: per error (in the order they came) its text and
// the tiles' names, then the folder ("Invalid picture: 197_431.jpg,
// 4_196_430.jpg in '/.../Air_200'").
QString unreadTilesText(const std::vector<std::pair<QString, int32_t>>& tiles, const QString& folder);

// The seven corners of a viewpoint arrow whose tip lies at `tip` (pixels)
// and which points in the viewing direction `angle` (degrees clockwise from
// north), and the top-left corner of its label (text `textWidth` pixels wide).
struct Arrow {
    std::array<QPoint, 7> corners;
    QPointF label;
};
Arrow arrowOf(double angle, QPointF tip, double textWidth);

// A contour line file: per block a name line, "n, c" (at least 2 points, 2
// columns) and n points "x, y" in metres; x = 0 ends a block's points. The
// polylines in kilometres; an invalid block (no count line or a wrong one,
// or fewer points than its count names) stops the reading (`invalid`) and
// is left out.
struct ContourFile {
    std::vector<std::vector<QPointF>> lines;
    bool invalid = false;
};
ContourFile readContourFile(const QStringList& lines);

// A point-and-polygon file: records "name1","name2",n then n points x, y
// in metres (a negative n counts as -n; x <= 0 ends the points). Points in
// kilometres; the label point is the mean of the points read.
struct BnaRecord {
    QString name1, name2;
    std::vector<QPointF> points;
    std::optional<QPointF> labelPoint;
};
std::vector<BnaRecord> readBnaFile(const QStringList& lines);

} // namespace media
