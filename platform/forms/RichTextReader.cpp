/*
 * Turns RTF into the content of a QTextDocument in one pass. run() splits the input into braces,
 * control words and plain characters; control() updates the current state or emits a character,
 * and text() routes characters to the document, the font table or the colour table by the state's
 * destination. Braces save and restore that state, so formatting ends with its group. The tables
 * belong to the reader instead and must be filled before the text that uses them, because each
 * character's format is resolved as it is inserted.
 */
#include "forms/RichTextReader.h"

#include "vb/Codec.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace forms {

namespace {

// Where a group's characters go. No control word leads back to Text; only the closing brace does,
// by restoring the outer state.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The formatting in force, copied at "{" and put back at "}".
struct ReaderState {
    Destination destination = Destination::Text;
    bool bold = false, italic = false, underline = false;
    int font = 0;
    // Half points, as \fs counts them: 24 is 12 points.
    int halfPoints = 24;
    int color = 0;
    int ucSkip = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct FontEntry {
    QString name;
    // Only steers the style hint, which helps Qt pick a substitute when the named font is not
    // installed.
    bool fixedPitch = false;
};

class Reader {
public:
    Reader(const QString& rtf, QTextDocument& doc) : in_(rtf), cursor_(&doc) {}

    // Returns false, with nothing inserted, when the RTF prefix is missing. Input that breaks off
    // later is read as far as it goes and still gives true.
    bool run()
    {
        if (!in_.startsWith(QLatin1String("{\\rtf"))) return false;
        ReaderState state;
        std::vector<ReaderState> stack;
        int pendingSkip = 0; // characters still to skip after \uN
        const qsizetype n = in_.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = in_[i];
            if (c == QLatin1Char('{')) {
                stack.push_back(state);
                ++i;
                // "{\*\name" marks a destination a reader may ignore.
                if (in_.mid(i, 2) == QLatin1String("\\*")) {
                    // Set after the push, so the closing brace brings back the outer destination.
                    state.destination = Destination::Skip;
                    i += 2;
                }
                continue;
            }
            if (c == QLatin1Char('}')) {
                // A font name that lacks its closing ";" is still stored here, before the state
                // stops being the font table's.
                flushFontName(state);
                // The document's last paragraph ends with its group.
                if (stack.size() <= 1) break;
                state = stack.back();
                stack.pop_back();
                ++i;
                continue;
            }
            // Raw line breaks in the source carry no text; paragraphs come from \par.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++i;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else {
                    text(state, c);
                }
                ++i;
                continue;
            }
            // A control symbol or word.
            ++i;
            if (i >= n) break;
            const QChar s = in_[i];
            if (!s.isLetter()) {
                ++i;
                if (s == QLatin1Char('\'')) {
                    // Both hex digits must be present. \'e9 is byte 233, an e with acute accent in
                    // Windows-1252; a sequence cut short by the end of the input adds nothing.
                    const bool ok = i + 2 <= n;
                    const int byte = ok ? in_.mid(i, 2).toInt(nullptr, 16) : 0;
                    i += 2;
                    if (pendingSkip > 0)
                        --pendingSkip;
                    else if (ok)
                        text(state, vb::fromCp1252(static_cast<char>(byte)));
                } else if (s == QLatin1Char('~')) {
                    text(state, QChar(0xA0));
                } else if (s == QLatin1Char('_')) {
                    text(state, QChar(0x2011));
                } else if (s == QLatin1Char('-')) {
                    // optional hyphen: nothing to show
                } else if (s == QLatin1Char('\r') || s == QLatin1Char('\n')) {
                    // A backslash at a line's end acts as \par. Of a CR LF pair only the CR gets
                    // here, and the LF is then skipped as a raw line break.
                    paragraph(state);
                } else {
                    text(state, s); // \\ \{ \}
                }
                continue;
            }
            qsizetype j = i;
            while (j < n && in_[j].isLetter() && j - i < 32) ++j;
            // For "\fs20 A" the word is "fs", the parameter 20, and the one space after it is
            // consumed, so the text starts at A.
            const QString word = in_.mid(i, j - i);
            bool hasParam = false;
            int param = 0;
            qsizetype k = j;
            if (k < n && (in_[k] == QLatin1Char('-') || in_[k].isDigit())) {
                qsizetype m = k + 1;
                while (m < n && in_[m].isDigit() && m - k < 10) ++m;
                // At most ten characters are taken, sign included. A lone "-" or a number too
                // large for int leaves hasParam false and param 0.
                param = in_.mid(k, m - k).toInt(&hasParam);
                k = m;
            }
            if (k < n && in_[k] == QLatin1Char(' ')) ++k; // the delimiter belongs to the word
            i = k;
            control(state, word, hasParam, param, pendingSkip);
        }
        // The last paragraph may have no \par to align it. The loop stops at the final brace
        // without restoring the state, so its alignment is still at hand.
        applyAlignment(state.alignment);
        return true;
    }

private:
    // The order of the tests matters: words that open a destination come first, then the tables
    // claim their own words. That way \f defines a font inside the font table and selects one in
    // text.
    void control(ReaderState& s, const QString& w, bool has, int p, int& pendingSkip)
    {
        if (w == QLatin1String("fonttbl")) {
            s.destination = Destination::FontTable;
        } else if (w == QLatin1String("colortbl")) {
            s.destination = Destination::ColorTable;
            colors_.clear(); // entry 0, before the first ';', is the automatic colour
            current_ = QColor(0, 0, 0);
        } else if (w == QLatin1String("stylesheet") || w == QLatin1String("info") || w == QLatin1String("pict")
                   || w == QLatin1String("header") || w == QLatin1String("footer") || w == QLatin1String("object")
                   || w == QLatin1String("listtable") || w == QLatin1String("listoverridetable")
                   || w == QLatin1String("generator") || w == QLatin1String("xmlnstbl")
                   || w == QLatin1String("themedata") || w == QLatin1String("datastore")
                   || w == QLatin1String("latentstyles") || w == QLatin1String("rsidtbl")) {
            s.destination = Destination::Skip;
        } else if (s.destination == Destination::ColorTable) {
            if (w == QLatin1String("red")) current_.setRed(p);
            else if (w == QLatin1String("green")) current_.setGreen(p);
            else if (w == QLatin1String("blue")) current_.setBlue(p);
        } else if (s.destination == Destination::FontTable) {
            if (w == QLatin1String("f")) {
                fontNumber_ = p;
                fontName_.clear();
                fonts_[p] = FontEntry{};
            } else if (w == QLatin1String("fmodern") || (w == QLatin1String("fprq") && p == 1)) {
                fonts_[fontNumber_].fixedPitch = true;
            }
        } else if (s.destination == Destination::Skip) {
            // nothing shown
        } else if (w == QLatin1String("par")) {
            paragraph(s);
        } else if (w == QLatin1String("pard")) {
            s.alignment = Qt::AlignLeft;
        } else if (w == QLatin1String("plain")) {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 24;
            s.font = defaultFont_;
        } else if (w == QLatin1String("b")) {
            // \b and \b1 switch bold on, \b0 switches it off; italic and underline work alike.
            s.bold = !has || p != 0;
        } else if (w == QLatin1String("i")) {
            s.italic = !has || p != 0;
        } else if (w == QLatin1String("ul")) {
            s.underline = !has || p != 0;
        } else if (w == QLatin1String("ulnone")) {
            s.underline = false;
        } else if (w == QLatin1String("f")) {
            s.font = p;
        } else if (w == QLatin1String("deff")) {
            defaultFont_ = p;
            // Used at once as well as kept for \plain, so text before the first \f has it too.
            s.font = p;
        } else if (w == QLatin1String("fs")) {
            // QFont accepts only point sizes above zero, so other values keep the current size.
            if (has && p > 0) s.halfPoints = p;
        } else if (w == QLatin1String("cf")) {
            s.color = p;
        } else if (w == QLatin1String("qc")) {
            s.alignment = Qt::AlignHCenter;
        } else if (w == QLatin1String("qr")) {
            s.alignment = Qt::AlignRight;
        } else if (w == QLatin1String("qj")) {
            s.alignment = Qt::AlignJustify;
        } else if (w == QLatin1String("ql")) {
            s.alignment = Qt::AlignLeft;
        } else if (w == QLatin1String("tab")) {
            text(s, QLatin1Char('\t'));
        } else if (w == QLatin1String("line")) {
            text(s, QChar(QChar::LineSeparator));
        } else if (w == QLatin1String("uc")) {
            s.ucSkip = p;
        } else if (w == QLatin1String("u")) {
            text(s, QChar(static_cast<char16_t>(static_cast<int16_t>(p))));
            pendingSkip = s.ucSkip;
        } else if (w == QLatin1String("endash")) {
            text(s, QChar(0x2013));
        } else if (w == QLatin1String("emdash")) {
            text(s, QChar(0x2014));
        } else if (w == QLatin1String("bullet")) {
            text(s, QChar(0x2022));
        } else if (w == QLatin1String("lquote")) {
            text(s, QChar(0x2018));
        } else if (w == QLatin1String("rquote")) {
            text(s, QChar(0x2019));
        } else if (w == QLatin1String("ldblquote")) {
            text(s, QChar(0x201C));
        } else if (w == QLatin1String("rdblquote")) {
            text(s, QChar(0x201D));
        }
        // Every other word changes nothing shown here.
    }

    void text(const ReaderState& s, QChar c)
    {
        switch (s.destination) {
        case Destination::FontTable:
            if (c == QLatin1Char(';'))
                flushFontName(s);
            else
                fontName_ += c;
            return;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // Each ";" closes one entry. In "\colortbl;\red255\green0\blue0;" the first stores
                // entry 0 and the second stores red as entry 1, which \cf1 selects.
                colors_.push_back(current_);
                current_ = QColor(0, 0, 0);
            }
            return;
        case Destination::Skip: return;
        case Destination::Text: break;
        }
        cursor_.insertText(QString(c), format(s));
    }

    void flushFontName(const ReaderState& s)
    {
        // Both ";" and "}" lead here. After "Arial;" the name is already cleared, so the brace
        // that follows does not overwrite the entry with an empty one.
        if (s.destination != Destination::FontTable || fontName_.trimmed().isEmpty()) return;
        fonts_[fontNumber_].name = fontName_.trimmed();
        fontName_.clear();
    }

    QTextCharFormat format(const ReaderState& s) const
    {
        QTextCharFormat f;
        // An unknown font number gives an empty entry, which ends up as Courier New.
        const FontEntry e = fonts_.value(s.font);
        QFont font(e.name.isEmpty() ? QStringLiteral("Courier New") : e.name);
        font.setStyleHint(e.fixedPitch || e.name.isEmpty() ? QFont::TypeWriter : QFont::SansSerif);
        font.setPointSizeF(s.halfPoints / 2.0);
        font.setBold(s.bold);
        font.setItalic(s.italic);
        font.setUnderline(s.underline);
        f.setFont(font);
        // Entry 0 and numbers outside the table set no colour, leaving the choice to the palette
        // the text is drawn with.
        if (s.color > 0 && s.color < static_cast<int>(colors_.size())) f.setForeground(colors_[static_cast<std::size_t>(s.color)]);
        return f;
    }

    void applyAlignment(Qt::Alignment a)
    {
        QTextBlockFormat b = cursor_.blockFormat();
        b.setAlignment(a);
        cursor_.setBlockFormat(b);
    }

    // Alignment is applied when a paragraph ends, because the word that sets it may come after the
    // text has begun.
    void paragraph(const ReaderState& s)
    {
        if (s.destination != Destination::Text) return;
        applyAlignment(s.alignment);
        // The empty block format keeps the finished paragraph's alignment from carrying over; the
        // new one gets its own when it ends.
        cursor_.insertBlock(QTextBlockFormat(), format(s));
    }

    // Only a reference, so the caller's string must outlive the reader.
    const QString& in_;
    QTextCursor cursor_;
    QMap<int, FontEntry> fonts_;
    int fontNumber_ = 0;
    QString fontName_;
    int defaultFont_ = 0;
    std::vector<QColor> colors_;
    QColor current_;
};

} // namespace

// Replaces whatever the document held. On false it is left empty, and the caller can show the
// input as plain text.
bool readRtf(const QString& rtf, QTextDocument& document)
{
    document.clear();
    Reader reader(rtf, document);
    if (!reader.run()) {
        document.clear();
        return false;
    }
    return true;
}

} // namespace forms
