#include "forms/RichTextBox.h"

#include "forms/RichTextReader.h"
#include "vb/Codec.h"
#include "vb/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Where the layout of `doc` begins a line that its text does not begin
// (a wrap): per paragraph, the offsets within it.
std::vector<std::vector<int>> wrapsOf(const QTextDocument& doc)
{
    std::vector<std::vector<int>> wraps;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the paragraph out
        std::vector<int> at;
        const QTextLayout* tl = b.layout();
        const QString text = b.text();
        for (int i = 1; tl && i < tl->lineCount(); ++i) {
            const int start = tl->lineAt(i).textStart();
            if (start > 0 && text.at(start - 1) != QChar(QChar::LineSeparator)) at.push_back(start);
        }
        wraps.push_back(std::move(at));
    }
    return wraps;
}

// Makes the paragraphs of `doc` (a copy of the one `wraps` was taken from)
// break there and nowhere else: a line separator goes in at every wrap.
void wrapAt(QTextDocument& doc, const std::vector<std::vector<int>>& wraps)
{
    std::vector<int> starts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) starts.push_back(b.position());
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // From the end, so that the positions still to come stay where they are.
    for (std::size_t i = std::min(wraps.size(), starts.size()); i-- > 0;)
        for (auto at = wraps[i].rbegin(); at != wraps[i].rend(); ++at) {
            cursor.setPosition(starts[i] + *at);
            // In the format of the character before it, so the line keeps its height.
            cursor.insertText(QString(QChar(QChar::LineSeparator)));
        }
    cursor.endEditBlock();
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
}

} // namespace

// A copy of the document laid out on one device at one width, with the
// start of each laid-out line as a position of Text().
struct RichTextBox::Layout {
    QPaintDevice* device = nullptr;
    double width = 0.0;
    int revision = -1;
    std::unique_ptr<QTextDocument> doc;
    struct Line {
        int32_t start;   // position in Text()
        QTextBlock block;
        int index;       // line within the block
        double top, bottom;
    };
    std::vector<Line> lines;
    int32_t length = 0;
};

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.0);
    document()->setDefaultFont(f);
}

RichTextBox::~RichTextBox() = default;

void RichTextBox::setTextRTF(const QString& rtf)
{
    rtf_ = rtf;
    if (!readRtf(rtf, *document())) document()->setPlainText(rtf);
    moveCursor(QTextCursor::Start); // a new text is shown from its beginning
    layouts_.clear();
}

QString RichTextBox::Text() const
{
    QStringList parts;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) parts << b.text();
    return parts.join(QStringLiteral("\r\n"));
}

void RichTextBox::LoadFile(const QString& path)
{
    QFile f(path);
    if (!f.exists()) vb::raise(vb::err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::err::PathFileAccessError);
    setTextRTF(vb::fromCp1252(f.readAll()));
}

void RichTextBox::SaveFile(const QString& path, int32_t fileType) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) vb::raise(vb::err::PathFileAccessError);
    const QByteArray bytes = vb::toCp1252(fileType == rtfText ? Text() : rtf_);
    if (f.write(bytes) != bytes.size()) vb::raise(vb::err::PathFileAccessError);
}

void RichTextBox::setDefaultFontSize(double points)
{
    QFont f = document()->defaultFont();
    f.setPointSizeF(points);
    document()->setDefaultFont(f);
    layouts_.clear();
}

void RichTextBox::setTargetDevice(QPaintDevice* device, int32_t widthTwips)
{
    target_ = device;
    targetWidthTwips_ = widthTwips;
    layouts_.clear();
    if (device && widthTwips > 0) {
        // The box's page holds the printed line in this screen's pixels and
        // the document's margin on either side of it.
        const int width = static_cast<int>(
            std::lround(widthTwips * logicalDpiX() / 1440.0 + 2 * document()->documentMargin()));
        if (lineWrapMode() != FixedPixelWidth || lineWrapColumnOrWidth() != width) {
            setLineWrapColumnOrWidth(width);
            setLineWrapMode(FixedPixelWidth);
        }
    } else if (lineWrapMode() != WidgetWidth) {
        setLineWrapMode(WidgetWidth);
    }
}

bool RichTextBox::wrapsAsShown(QPaintDevice* device, double widthPixels) const
{
    if (!device || !target_ || targetWidthTwips_ <= 0 || lineWrapMode() != FixedPixelWidth) return false;
    // The line printed at the target's width, give or take a pixel of the screen.
    const double twips = widthPixels * 1440.0 / device->logicalDpiX();
    return std::abs(twips - targetWidthTwips_) < 1440.0 / std::max(1, logicalDpiX());
}

void RichTextBox::releaseRanges() { layouts_.clear(); }

RichTextBox::Layout& RichTextBox::layoutFor(QPaintDevice* device, double widthPixels) const
{
    const int revision = document()->revision();
    for (auto& l : layouts_)
        if (l->device == device && l->width == widthPixels && l->revision == revision) return *l;
    auto l = std::make_unique<Layout>();
    l->device = device;
    l->width = widthPixels;
    l->revision = revision;
    l->doc.reset(document()->clone());
    l->doc->setDocumentMargin(0);
    // The screen's glyphs are narrower than the printer's by a fraction of a
    // pixel each (whole 64ths of a small pixel), so the same width can wrap
    // a word differently; the printer takes the lines the box shows instead.
    std::vector<std::vector<int>> wraps;
    if (wrapsAsShown(device, widthPixels)) {
        wraps = wrapsOf(*document());
        wrapAt(*l->doc, wraps);
    }
    if (device) l->doc->documentLayout()->setPaintDevice(device);
    l->doc->setTextWidth(widthPixels);
    int32_t start = 0;
    auto* layout = l->doc->documentLayout();
    const std::vector<int> none;
    std::size_t paragraph = 0;
    for (QTextBlock b = l->doc->begin(); b.isValid(); b = b.next(), ++paragraph) {
        const std::vector<int>& in = paragraph < wraps.size() ? wraps[paragraph] : none;
        // A position in the paragraph less the separators put in before it.
        const auto original = [&in](int at) {
            std::size_t k = 0;
            while (k < in.size() && in[k] + static_cast<int>(k) < at) ++k;
            return at - static_cast<int>(k);
        };
        const QRectF box = layout->blockBoundingRect(b);
        QTextLayout* tl = b.layout();
        const int count = tl ? tl->lineCount() : 0;
        if (count == 0) {
            l->lines.push_back({start, b, -1, box.top(), box.bottom()});
        } else {
            for (int i = 0; i < count; ++i) {
                const QTextLine line = tl->lineAt(i);
                l->lines.push_back({start + original(line.textStart()), b, i, box.top() + line.y(),
                                    box.top() + line.y() + line.height()});
            }
        }
        start += static_cast<int32_t>(b.text().size() - in.size()) + 2;
    }
    l->length = std::max<int32_t>(0, start - 2);
    layouts_.push_back(std::move(l));
    return *layouts_.back();
}

RichTextBox::Layout& RichTextBox::lineLayout() const
{
    if (target_) {
        const double px = targetWidthTwips_ * target_->logicalDpiX() / 1440.0;
        return layoutFor(target_, px);
    }
    return layoutFor(nullptr, std::max(1, viewport()->width()));
}

int32_t RichTextBox::GetLineFromChar(int32_t position) const
{
    const Layout& l = lineLayout();
    if (l.lines.empty()) return 0;
    // The last line starting at or before the position.
    auto it = std::upper_bound(l.lines.begin(), l.lines.end(), position,
                               [](int32_t p, const Layout::Line& line) { return p < line.start; });
    if (it == l.lines.begin()) return 0;
    return static_cast<int32_t>(std::distance(l.lines.begin(), it) - 1);
}

int32_t RichTextBox::formatRange(QPainter& painter, const QRect& area, int32_t cpMin, int32_t cpMax)
{
    Layout& l = layoutFor(painter.device(), area.width());
    const int32_t from = cpMin < 0 ? 0 : cpMin;
    const int32_t to = cpMax < 0 ? l.length + 1 : cpMax;
    std::size_t first = 0;
    while (first < l.lines.size() && l.lines[first].start < from) ++first;
    if (first >= l.lines.size()) return l.length;
    const double top = l.lines[first].top;
    std::size_t end = first;
    int32_t next = l.length;
    while (end < l.lines.size()) {
        const Layout::Line& line = l.lines[end];
        if (line.start >= to) {
            next = line.start;
            break;
        }
        if (line.bottom - top > area.height() && end > first) {
            next = line.start;
            break;
        }
        ++end;
    }
    if (end == l.lines.size()) next = l.length;
    const double bottom = end > first ? l.lines[end - 1].bottom : top;

    painter.save();
    painter.translate(area.left(), area.top() - top);
    // Lines touching the clip's edges would be drawn (and land in the page's
    // text though clipped away): keep a pixel inside. Sideways nothing is
    // cut: a line wrapped as on screen may run a hair past the area.
    const QRectF clip(0, top + 1, std::max<double>(area.width(), l.doc->idealWidth()),
                      std::max(0.0, bottom - top - 2));
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    l.doc->documentLayout()->draw(&painter, context);
    painter.restore();
    return next;
}

} // namespace forms
