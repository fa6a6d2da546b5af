#pragma once
// The rich text box: shows RTF, keeps the RTF it was given (that is what is
// saved, so the boxes are made read-only by the report), answers its plain
// text with CR LF between paragraphs, the line number of a character as the
// text is laid out, and prints a range of lines onto a page.
//
// Character positions are those of Text(); lines count from 0 over the
// laid-out paragraphs. With a target device (a printer) the lines are those
// the printer will print, and the box shows them: on screen it lays its
// text out at the printed line's width (scrolling sideways when it is
// narrower), and the printer breaks its lines where the screen does.
// Without one, the lines are those of the box at its own width.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextEdit>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace forms {

enum RichTextFileType : int32_t { rtfRTF = 0, rtfText = 1 };

class RichTextBox : public QTextEdit {
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The RTF content: read as RTF when it begins with "{\rtf", else as
    // plain text. TextRTF() gives back what was set.
    QString TextRTF() const { return rtf_; }
    void setTextRTF(const QString& rtf);
    // Paragraphs joined by CR LF.
    QString Text() const;
    // Reads an RTF file (Windows-1252); raises 53 when it is missing, 75
    // when it cannot be read.
    void LoadFile(const QString& path);
    // Writes the RTF as it was given, or the plain text; Windows-1252.
    // Raises 75 when the file cannot be written.
    void SaveFile(const QString& path, int32_t fileType = rtfRTF) const;
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // The font of text that sets none.
    void setDefaultFontSize(double points);

    // The line (from 0) holding a character of Text().
    int32_t GetLineFromChar(int32_t position) const;
    // Lines are broken as on `device` at `widthTwips`, on screen too;
    // nullptr returns to the box's own width.
    void setTargetDevice(QPaintDevice* device, int32_t widthTwips);
    QPaintDevice* targetDevice() const { return target_; }
    int32_t targetWidthTwips() const { return targetWidthTwips_; }

    // Prints on `painter` (whose device sets the layout), inside `area`
    // (device pixels), the lines that begin at or after `cpMin` (-1: the
    // start) and before `cpMax` (-1: the end) and fit the area's height,
    // each paragraph wrapped at the area's width. Returns the first
    // character (of Text()) not printed; the text's length when all were.
    int32_t formatRange(QPainter& painter, const QRect& area, int32_t cpMin, int32_t cpMax);
    // Forgets the layouts kept for printing.
    void releaseRanges();

private:
    struct Layout;
    Layout& layoutFor(QPaintDevice* device, double widthPixels) const;
    Layout& lineLayout() const;
    // Whether a layout on `device` at this width is the target's, and so
    // takes the lines shown on screen.
    bool wrapsAsShown(QPaintDevice* device, double widthPixels) const;

    QString rtf_;
    mutable std::vector<std::unique_ptr<Layout>> layouts_;
    QPaintDevice* target_ = nullptr;
    int32_t targetWidthTwips_ = 0;
};

} // namespace forms
