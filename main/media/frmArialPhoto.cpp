/*
 * Composes an aerial photo from square tiles in an off-screen image and draws arrows, contours and
 * labelled points over it in world coordinates. The four bounds fix the grid; LoadPictures chooses
 * the tile size, creates surface_ with its device context dc_ and paints the tiles. The draw
 * methods paint into that same image through dc_ and return at once without it, and Fit sizes the
 * window around the result. Hence the order: bounds, LoadPictures, overlays, Fit. PhotoSurface
 * copies the image to the screen and reports the pointer back.
 */
#include "main/media/frmArialPhoto.h"

#include "main/media/AerialPhoto.h"
#include "main/media/ClickMapCommon.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Picture.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "forms/StatusBar.h"
#include "gdi/Gdi.h"
#include "map/tools/Paths.h"
#include "vb/Conversion.h"
#include "vb/Files.h"
#include "vb/Steps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using clickmap::T;

namespace {

// The picture box that shows the composed picture and reports the pointer.
class PhotoSurface : public QWidget {
public:
    // Without mouse tracking Qt reports moves only while a button is held, and the coordinates
    // would not follow the pointer.
    PhotoSurface(frmArialPhoto* owner, QWidget* parent) : QWidget(parent), owner_(owner) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // Drawn unscaled from the top-left corner, so a pixel of the widget is a pixel of the
        // image; the coordinates shown for the pointer depend on that.
        p.drawImage(0, 0, owner_->surface());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        forms::runGuarded(QStringLiteral("picFinal_MouseMove"), [&] { owner_->picFinal_MouseMove(at.x(), at.y()); });
    }

private:
    frmArialPhoto* owner_;
};

QStringList textLines(const QString& file)
{
    QFile f(file);
    // DrawContour and DrawBNA catch this and show the error number with the file's name.
    if (!f.open(QIODevice::ReadOnly)) vb::raise(53, QStringLiteral("frmArialPhoto"), QStringLiteral("File not found"));
    QString text = QString::fromLatin1(f.readAll());
    // Files with either line ending give the same lines. A newline at the end of the file leaves
    // one empty last line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

QLabel* boundLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QString::fromLatin1(name + 3), parent); // "lblXmin" shows "Xmin"
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

frmArialPhoto::frmArialPhoto(QWidget* parent) : forms::Form(QStringLiteral("frmArialPhoto"), parent)
{
    setCaption(QStringLiteral("Luchtfoto's"));
    setRememberPlacement(true);
    picFinal = new PhotoSurface(this, this);
    picFinal->setObjectName(QStringLiteral("picFinal"));
    // Along the picture's bottom edge, over it; a control of the window
    // itself, so that the window's translation reaches it (the picture is
    // one control whose inner parts are its own). The pointer passes
    // through it to the picture.
    lblCopyright = new QLabel(QStringLiteral("Luchtfoto's: demonstratiebeelden van Vlietkompas"), this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 96);"));
    lblCopyright->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblXmin = boundLabel(this, "lblXmin");
    lblXmax = boundLabel(this, "lblXmax");
    lblYmin = boundLabel(this, "lblYmin");
    lblYmax = boundLabel(this, "lblYmax");
    cmdClose = new QPushButton(QStringLiteral("&Sluiten"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    stbStatus = new forms::StatusBar(this, 7);
    stbStatus->setObjectName(QStringLiteral("stbStatus"));
    stbStatus->Panels(6).setStyle(forms::sbrTime);
    stbStatus->Panels(7).setStyle(forms::sbrDate);
    stbStatus->Panels(1).setWidth(3000);
    setCancelButton(cmdClose);
    forms::on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
    resize(forms::twipsToPixelsX(6000), forms::twipsToPixelsY(6000));
    // No device context exists yet, so this only creates the font; LoadPictures selects it into
    // each context it makes.
    useFont(8.25);
}

frmArialPhoto::~frmArialPhoto()
{
    // The context goes first: a GDI font should not be deleted while it is selected, and the image
    // the context paints on is destroyed only after this body.
    if (dc_) gdi::DeleteDC(dc_);
    if (font_) gdi::DeleteObject(font_);
}

void frmArialPhoto::Form_Load() { setCaption(T(QStringLiteral("Luchtfoto's"))); }

void frmArialPhoto::useFont(double points)
{
    // The old font is taken out of the context before it is deleted, with a stock font in its
    // place.
    if (dc_ && font_) gdi::SelectObject(dc_, gdi::GetStockObject(gdi::SYSTEM_FONT));
    if (font_) gdi::DeleteObject(font_);
    // A negative height asks GDI for a character height, without the extra leading. At 96 dots per
    // inch 8.25 points become 11 pixels and 9 points become 12.
    font_ = gdi::CreateFont(-int32_t(std::lround(points * 96 / 72)), 0, 0, 0, gdi::FW_NORMAL, 0, 0, 0, gdi::DEFAULT_CHARSET, 0,
                            0, gdi::ANTIALIASED_QUALITY, 0, QStringLiteral("Arial"));
    if (dc_) gdi::SelectObject(dc_, font_);
}

// A tile spans 2 world units, and the picture's left edge lies at msngMinX - 1. With msngMinX 121
// and tiles of 100 pixels, x 120 gives pixel 0, 121 gives 50 and 122 gives 100.
float frmArialPhoto::WorldToPixelX(float x) const { return ((x - msngMinX) + 1) * mintTileWidth / 2.0f; }
// Pixel rows count downward from msngMaxY + 1: with msngMaxY 425 and tiles of 100 pixels, y 426
// gives 0 and y 424 gives 100.
float frmArialPhoto::WorldToPixelY(float y) const { return (msngMaxY + 1 - y) * mintTileHeight / 2.0f; }
// The inverse of WorldToPixelX: in the same example pixel 100 gives 122 again. A change to one
// conversion has to be made in the other too.
float frmArialPhoto::PixelToWorldX(float px) const { return 2 * px / float(mintTileWidth) + (msngMinX - 1); }
float frmArialPhoto::PixelToWorldY(float py) const { return (msngMaxY + 1) - 2 * py / float(mintTileHeight); }

void frmArialPhoto::setMinX(float v)
{
    msngMinX = media::lowerOddBound(v);
    // The label shows the picture's edge, which lies one unit outside the bound kept here.
    lblXmin->setText(QString::number(int32_t(msngMinX) - 1));
    // Each setter counts the squares again from both bounds, so the setters can be called in any
    // order and the count is right after the last.
    mintCols = media::squareCount(msngMinX, msngMaxX);
}

void frmArialPhoto::setMaxX(float v)
{
    // The upper edge lies one unit beyond the kept bound, as the lower edge lies one unit before
    // it.
    msngMaxX = media::upperOddBound(v);
    lblXmax->setText(QString::number(int32_t(msngMaxX) + 1));
    mintCols = media::squareCount(msngMinX, msngMaxX);
}

void frmArialPhoto::setMinY(float v)
{
    msngMinY = media::lowerOddBound(v);
    lblYmin->setText(QString::number(int32_t(msngMinY) - 1));
    mintRows = media::squareCount(msngMinY, msngMaxY);
}

void frmArialPhoto::setMaxY(float v)
{
    // Also used by LoadPictures to lower the bound of a grid that is too high, which updates the
    // label and the row count together.
    msngMaxY = media::upperOddBound(v);
    lblYmax->setText(QString::number(int32_t(msngMaxY) + 1));
    mintRows = media::squareCount(msngMinY, msngMaxY);
}

QRect frmArialPhoto::screenArea() const
{
    // A size set for tests replaces the real screen, so the choice of scale and the fitting do not
    // depend on the machine.
    if (screenForTest_.isValid()) return QRect(QPoint(0, 0), screenForTest_);
    return forms::availableArea(this);
}

bool frmArialPhoto::LoadPictures()
{
    // Refused before the old picture is touched: a bound at or below 0, or a grid without squares,
    // leaves surface_ and dc_ as they were.
    if (msngMinX <= 0 || msngMaxX <= 0 || msngMinY <= 0 || msngMaxY <= 0 || mintCols < 1 || mintRows < 1) return false;
    // The tiles cover at most this many rows; the upper bound moves with
    // them, so the bound labels, the conversions and the overlays still
    // match the picture.
    if (mintRows > media::kMaxTileRows) {
        mintRows = media::kMaxTileRows;
        // A grid of n rows runs from the lower bound to 2 * (n - 1) above it. With a limit of 5
        // rows and a lower bound of 421 this would give 429, so the picture would span 420 to 430.
        setMaxY(msngMinY + 2 * (media::kMaxTileRows - 1));
    }
    const QRect screen = screenArea();
    // The scale settles two things at once, the pixels per tile and the folder that holds tiles of
    // that size.
    const media::TileScale scale = media::chooseTileScale(mintCols, mintRows, screen.width(), screen.height());
    mintTileWidth = mintTileHeight = scale.size;
    const QString folder = QDir::cleanPath(forms::App().Path() + QLatin1Char('/') + scale.folder);
    // The photo is composed whole; a tile that cannot be read leaves its
    // place empty, saying so, and the tiles that could not be read are named
    // in one message: Retry composes the photo again, Ignore shows it so,
    // Abort shows nothing.
    for (;;) {
        // A repeated load or a Retry starts with a new image. The old context is released before
        // its image is replaced, and the font is taken out of it first because the next context
        // uses it again.
        if (dc_) {
            gdi::SelectObject(dc_, gdi::GetStockObject(gdi::SYSTEM_FONT));
            gdi::DeleteDC(dc_);
        }
        surface_ = QImage(mintCols * scale.size, mintRows * scale.size, QImage::Format_RGB32);
        // Black is what remains wherever no tile is painted.
        surface_.fill(Qt::black);
        dc_ = gdi::CreateImageDC(surface_);
        gdi::SelectObject(dc_, font_);
        std::vector<std::pair<QString, int32_t>> unread; // a tile's name, its error
        for (const media::TilePlace& tile : media::tilePlaces(msngMinX, msngMinY, mintCols, mintRows, scale.size)) {
            const QString file = tools::resolvePath(tile.file, folder);
            // A tile that does not exist is no error: its place stays black and it is not named in
            // the message.
            if (!FileExists(file)) continue;
            // A double tile covers two squares each way, so it is loaded at twice the width and
            // height.
            const int32_t w = tile.doubleTile ? 2 * scale.size : scale.size;
            // Records the failure and answers Ignore, so no question is asked per tile and the
            // remaining tiles are still tried. The place is marked below because the step did not
            // end as Done.
            const auto noted = [&](const vb::Error& e, int) {
                unread.emplace_back(QFileInfo(file).fileName(), e.number());
                return vb::StepAnswer::Ignore;
            };
            if (vb::runStep([&] { loadTile(file, tile.x, tile.y, w, w); }, noted) != vb::StepResult::Done)
                markUnreadTile(tile.x, tile.y, w, w);
            // loadTile handles pending events, so the user can close the window halfway; composing
            // on would work for a window that is no longer loaded.
            if (!IsLoaded()) return false; // closed while the tiles were coming in
        }
        if (unread.empty()) break;
        picFinal->update();
        const int32_t answer = forms::MsgBox(
            shell::LangFormat(T(QStringLiteral("Fout %1 ( %2) tijdens laden luchtfoto's!")),
                              {unread.front().second, media::unreadTilesText(unread, folder)}),
            forms::vbCritical | forms::vbAbortRetryIgnore, QStringLiteral("ArialPhoto"));
        if (answer == forms::vbRetry) continue;
        if (answer == forms::vbIgnore) break;
        // Abort closes the window too, and the false result keeps the launcher from drawing
        // overlays or showing it again.
        Unload();
        return false;
    }
    picFinal->update();
    return true;
}

void frmArialPhoto::markUnreadTile(int32_t px, int32_t py, int32_t w, int32_t h)
{
    // The place is cleared first, so that the word stands on plain black.
    gdi::FillRect(dc_, {px, py, px + w, py + h}, gdi::GetStockObject(gdi::BLACK_BRUSH));
    // The word where it fits in the tile's place (a tile at the smallest
    // scale has no room for it; the message named it).
    const QString word = T(QStringLiteral("niet leesbaar"));
    gdi::SIZE extent;
    gdi::GetTextExtentPoint(dc_, word, &extent);
    // Leaves at least 4 pixels to spare in each direction: a word 60 pixels wide needs a tile of
    // 64 or more.
    if (extent.cx + 4 > w || extent.cy + 4 > h) return;
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    gdi::SetTextColor(dc_, 0xFFFFFF);
    gdi::TextOut(dc_, px + (w - extent.cx) / 2, py + (h - extent.cy) / 2, word);
}

void frmArialPhoto::loadTile(const QString& file, int32_t px, int32_t py, int32_t w, int32_t h)
{
    const QImage tile = forms::LoadPictureImage(file);
    // Pixel for pixel from the tile's top-left corner; a smaller tile
    // covers only its own pixels.
    gdi::StretchImage(dc_, px, py, std::min(w, tile.width()), std::min(h, tile.height()), tile, 0, 0,
                      std::min(w, tile.width()), std::min(h, tile.height()), gdi::SRCCOPY);
    picFinal->update();
    // Lets the picture appear tile by tile and keeps the window responsive. This is also why
    // LoadPictures checks after each tile that the window is still loaded.
    forms::DoEvents();
}

void frmArialPhoto::DrawArrow(double angle, double x, double y, const QString& label)
{
    if (!dc_) return;
    // The spaces count in the measured width, from which arrowOf works out the arrow, so the label
    // gets some room at both ends.
    const QString text = QStringLiteral(" ") + label + QStringLiteral(" ");
    gdi::SIZE extent;
    // Measured with the font now selected in dc_, the same one TextOut uses below.
    gdi::GetTextExtentPoint(dc_, text, &extent);
    const media::Arrow arrow = media::arrowOf(angle, QPointF(WorldToPixelX(float(x)), WorldToPixelY(float(y))), extent.cx);
    // Red and green both full in 0x00BBGGRR order.
    constexpr int32_t yellow = 0x00FFFF;
    const int32_t brush = gdi::CreateSolidBrush(yellow);
    const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, 1, yellow);
    const int32_t oldBrush = gdi::SelectObject(dc_, brush);
    const int32_t oldPen = gdi::SelectObject(dc_, pen);
    foreColour_ = yellow;
    gdi::POINT points[7];
    for (int k = 0; k < 7; ++k) points[k] = {arrow.corners[size_t(k)].x(), arrow.corners[size_t(k)].y()};
    gdi::Polygon(dc_, points, 7);
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    gdi::SetTextColor(dc_, foreColour_);
    gdi::TextOut(dc_, int32_t(std::lround(arrow.label.x())), int32_t(std::lround(arrow.label.y())), text);
    // The earlier pen and brush go back before the new ones are deleted, since GDI objects should
    // not be deleted while selected.
    gdi::SelectObject(dc_, oldPen);
    gdi::SelectObject(dc_, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    picFinal->update();
}

void frmArialPhoto::DrawContour(const QString& file, int32_t colour)
{
    if (!dc_) return;
    // An unreadable file ends in a message, not in an exception to the caller, so the launcher
    // goes on with its other overlays.
    try {
        const media::ContourFile contour = media::readContourFile(textLines(file));
        const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
        const int32_t old = gdi::SelectObject(dc_, pen);
        for (const auto& line : contour.lines)
            for (size_t k = 1; k < line.size(); ++k) {
                gdi::MoveToEx(dc_, int32_t(WorldToPixelX(float(line[k - 1].x()))), int32_t(WorldToPixelY(float(line[k - 1].y()))));
                gdi::LineTo(dc_, int32_t(WorldToPixelX(float(line[k].x()))), int32_t(WorldToPixelY(float(line[k].y()))));
            }
        gdi::SelectObject(dc_, old);
        gdi::DeleteObject(pen);
        picFinal->update();
        // The lines that were read are already drawn at this point, and the message comes on top
        // of them.
        if (contour.invalid)
            forms::MsgBox(shell::LangFormat(T(QStringLiteral("Fout in bestand '%1'. Data is ongeldig.")), {file}), forms::vbCritical,
                          shell::programTitle());
    } catch (const std::exception&) {
        const vb::Error e = vb::toError(std::current_exception());
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("Fout %1 bij tekenen contour uit bestand '%2'")), {e.number(), file}),
                      forms::vbCritical, shell::programTitle());
    }
}

void frmArialPhoto::DrawBNA(const QString& file, int32_t colour, int16_t labelMode, bool filled, int16_t lineWidth)
{
    if (!dc_) return;
    const int32_t brush = gdi::CreateSolidBrush(colour);
    // A width of 0 or less is raised to one pixel.
    const int32_t pen = gdi::CreatePen(gdi::PS_SOLID, std::max<int16_t>(lineWidth, 1), colour);
    const int32_t oldBrush = gdi::SelectObject(dc_, brush);
    const int32_t oldPen = gdi::SelectObject(dc_, pen);
    // Replaces the window's font, not just the one for this call: text drawn later through dc_
    // uses 9 points as well.
    useFont(9);
    foreColour_ = colour;
    gdi::SetTextColor(dc_, colour);
    gdi::SetBkMode(dc_, gdi::TRANSPARENT);
    try {
        for (const media::BnaRecord& r : media::readBnaFile(textLines(file))) {
            for (size_t k = 1; k < r.points.size(); ++k) {
                gdi::MoveToEx(dc_, int32_t(WorldToPixelX(float(r.points[k - 1].x()))), int32_t(WorldToPixelY(float(r.points[k - 1].y()))));
                gdi::LineTo(dc_, int32_t(WorldToPixelX(float(r.points[k].x()))), int32_t(WorldToPixelY(float(r.points[k].y()))));
            }
            // Closes the outline from its last point back to its first, so that the flood fill
            // below has a complete border to stop at.
            if (filled && r.points.size() > 1) {
                gdi::LineTo(dc_, int32_t(WorldToPixelX(float(r.points.front().x()))), int32_t(WorldToPixelY(float(r.points.front().y()))));
            }
            // A record without a label point gets neither text nor fill, since both start from
            // that point.
            if (!r.labelPoint) continue;
            const int32_t lx = int32_t(std::lround(WorldToPixelX(float(r.labelPoint->x()))));
            const int32_t ly = int32_t(std::lround(WorldToPixelY(float(r.labelPoint->y()))));
            // Modes other than 1 and 2 write no name.
            if (labelMode == 1) gdi::TextOut(dc_, lx, ly, r.name1);
            else if (labelMode == 2) gdi::TextOut(dc_, lx, ly, r.name2);
            // Fills with the brush selected above, outward from the label point until it meets
            // pixels of the outline's own colour.
            if (filled) gdi::ExtFloodFill(dc_, lx, ly, colour, gdi::FLOODFILLBORDER);
        }
    } catch (const std::exception&) {
        const vb::Error e = vb::toError(std::current_exception());
        forms::MsgBox(shell::LangFormat(T(QStringLiteral("Fout %1 bij tekenen contour uit bestand '%2'")), {e.number(), file}),
                      forms::vbCritical, shell::programTitle());
    }
    // Placed after the catch, so the pen and brush are put back and deleted whether or not the
    // file could be read.
    gdi::SelectObject(dc_, oldPen);
    gdi::SelectObject(dc_, oldBrush);
    gdi::DeleteObject(pen);
    gdi::DeleteObject(brush);
    picFinal->update();
}

void frmArialPhoto::Fit()
{
    if (mintCols < 1 || mintRows < 1) return;
    // Starts again from the whole picture, because an earlier call may have cut these sizes to the
    // screen.
    msngPicWidth = float(mintTileWidth) * mintCols;
    msngPicHeight = float(mintTileHeight) * mintRows;
    const int32_t px = forms::Screen().TwipsPerPixelX(), py = forms::Screen().TwipsPerPixelY();
    const int32_t bar = stbStatus->sizeHint().height();
    int32_t w = 0, h = 0;
    // A picture higher than it is wide gets its spare room at the side, a wider or square one
    // below, which leaves a place for the Close button that Form_Resize puts in the bottom right
    // corner.
    if (mintRows > mintCols) {
        w = int32_t(msngPicWidth) + 160;
        h = bar + int32_t(msngPicHeight) + 55;
    } else {
        w = int32_t(msngPicWidth) + 70;
        h = bar + int32_t(msngPicHeight) + 90;
    }
    // From here on sizes are in twips, the unit of forms::Move; the picture's own size stays in
    // pixels.
    int32_t W = w * px, H = h * py, L = forms::Left(this), Tp = forms::Top(this);
    // No larger than the available area of the screen (without panels and
    // docks), the picture cut (its bound label in brackets), and moved with
    // its whole frame onto it.
    const QRect screen = screenArea();
    const int32_t screenW = screen.width() * px, screenH = screen.height() * py;
    if (W > screenW) {
        // The excess is turned back into pixels: 300 twips too many at 15 twips per pixel cut 20
        // pixels off the picture.
        msngPicWidth -= float(W - screenW) / float(px);
        W = screenW;
        lblXmax->setText(QStringLiteral("(") + lblXmax->text() + QStringLiteral(")"));
    }
    if (H > screenH) {
        msngPicHeight -= float(H - screenH) / float(py);
        H = screenH;
        // The picture loses its bottom rows, and as y grows upward it is the lower bound that is
        // no longer in view.
        lblYmin->setText(QStringLiteral("(") + lblYmin->text() + QStringLiteral(")"));
    }
    // fitFrame works in pixels, so the frame is converted for the call and its position converted
    // back. Only the position is taken over, the size having been limited above.
    const QRect kept = forms::fitFrame(QRect(L / px, Tp / py, W / px, H / py), {}, screen, false);
    L = kept.x() * px;
    Tp = kept.y() * py;
    // A maximised or minimised window keeps its place and size.
    if (forms::WindowState(this) == forms::vbNormal) forms::Move(this, L, Tp, W, H);
    // Called directly, so that the controls are laid out for the new picture even if the window's
    // size did not change.
    Form_Resize();
}

void frmArialPhoto::Form_Resize()
{
    if (mintCols < 1 || mintRows < 1 || forms::WindowState(this) == forms::vbMinimized) return;
    if (forms::WindowState(this) != forms::vbMaximized) {
        // The minimum is rounded to whole pixels before comparing. At 15 twips per pixel 5000
        // twips become 333 pixels, or 4995 twips; compared with 5000 itself, a window at its
        // minimum would still count as too small.
        if (forms::Width(this) < forms::pixelsToTwipsX(forms::twipsToPixelsX(5000))) {
            forms::setWidth(this, 5000);
            return;
        }
        if (forms::Height(this) < forms::pixelsToTwipsY(forms::twipsToPixelsY(5000))) {
            forms::setHeight(this, 5000);
            return;
        }
    }
    // The picture keeps the size Fit gave it; a larger window only adds space around it.
    const int pw = int(msngPicWidth), ph = int(msngPicHeight);
    picFinal->setGeometry(10, 10, pw, ph);
    lblXmin->setGeometry(10, ph + 10, 50, 15);
    lblXmax->setGeometry(pw - 40, ph + 10, 50, 15);
    lblYmin->setGeometry(pw + 10, ph - 5, 50, 15);
    lblYmax->setGeometry(pw + 10, 10, 50, 15);
    // Placed from the window's corner, while the bound labels follow the picture's edges.
    cmdClose->setGeometry(width() - 90, height() - 60, 80, 25);
    // 14 pixels high, or the line height of a larger desktop font.
    const int copyrightHeight = std::max(14, lblCopyright->fontMetrics().height() + 1);
    lblCopyright->setGeometry(picFinal->x(), picFinal->y() + ph - copyrightHeight, pw, copyrightHeight);
    lblCopyright->raise();
}

void frmArialPhoto::picFinal_MouseMove(int x, int y)
{
    // With msngMinX 121 and tiles of 100 pixels, pixel 150 reads as 123 with two decimals.
    stbStatus->Panels(3).setText(vb::Format(vb::Variant(double(PixelToWorldX(float(x)))), QStringLiteral("0.00")));
    stbStatus->Panels(4).setText(vb::Format(vb::Variant(double(PixelToWorldY(float(y)))), QStringLiteral("0.00")));
}

void frmArialPhoto::Form_MouseMove(int16_t, int16_t, float, float)
{
    // The pointer is on the window outside the picture, where the last coordinates no longer
    // apply.
    stbStatus->Panels(3).setText(QString());
    stbStatus->Panels(4).setText(QString());
}
