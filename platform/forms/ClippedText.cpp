/*
 * Measures the texts of a window's controls in each control's own font and lists those that need
 * more pixels than the control has. clippedControls walks all child widgets and judges each by its
 * type, with shown for access keys, widestLine for line breaks and describe for the wording of an
 * entry. titleBarWidth estimates the room a caption takes, and saveWindowPicture writes the image
 * that grabWindow returns. Nothing is kept between calls.
 */
#include "forms/ClippedText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QWidget>

namespace forms {

namespace {

// The text as drawn: "&&" is one "&", a single "&" marks the access key.
QString shown(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an "&" is copied whatever it is, so "&Open && sluit" becomes "Open &
        // sluit". An "&" at the very end has nothing after it and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

QString describe(const QWidget* w, const QString& text, int needs, int has)
{
    // A control without an object name is listed under its Qt class name, such as QLabel.
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1: %2 (needs %3 px, has %4)").arg(name, text).arg(needs).arg(has);
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

} // namespace

QStringList clippedControls(const QWidget* window)
{
    QStringList out;
    if (!window) return out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo tells whether the control would show if the window did, so a window that is
        // not open yet can be checked too.
        if (!w->isVisibleTo(window) || w->width() <= 0) continue;
        const QFontMetrics fm(w->font());
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (!l->pixmap().isNull() || l->text().isEmpty()) continue;
            // Only a label with a buddy turns "&" into an access key; elsewhere it is measured as
            // typed. Rich text becomes empty and is skipped, since its tags would be measured as
            // text.
            const QString text = l->textFormat() == Qt::RichText ? QString() : (l->buddy() ? shown(l->text()) : l->text());
            if (text.isEmpty()) continue;
            const QRect inner = l->contentsRect();
            if (l->wordWrap()) {
                // The very tall rectangle leaves only the label's width to wrap at. The width test
                // below catches a single word too long for a line.
                const QRect needed = fm.boundingRect(QRect(0, 0, inner.width(), 100000), Qt::TextWordWrap, text);
                if (needed.height() > inner.height() || needed.width() > inner.width())
                    out << describe(w, text, needed.height(), inner.height());
            } else {
                const int needs = widestLine(fm, text);
                if (needs > inner.width()) out << describe(w, text, needs, inner.width());
                const int lines = int(text.count(QLatin1Char('\n'))) + 1;
                // One pixel of height may be missing: two lines of 16 px need 32, so 31 passes and
                // 30 is listed. A label too narrow and too low gets two entries.
                if (fm.height() * lines > inner.height() + 1) out << describe(w, text, fm.height() * lines, inner.height());
            }
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            // A tool button showing only its picture shows no text to cut.
            if (const auto* t = qobject_cast<const QToolButton*>(w); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
            const QString text = shown(b->text());
            int needs = fm.horizontalAdvance(text);
            if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
                needs += w->style()->pixelMetric(qobject_cast<const QCheckBox*>(w) ? QStyle::PM_IndicatorWidth
                                                                                   : QStyle::PM_ExclusiveIndicatorWidth)
                    + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            } else {
                needs += 6; // the button's frame, both sides
                if (!b->icon().isNull()) needs += b->iconSize().width() + 4;
            }
            if (needs > w->width()) out << describe(w, text, needs, w->width());
            if (fm.height() > w->height()) out << describe(w, text, fm.height(), w->height());
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            const int needs = fm.horizontalAdvance(shown(g->title())) + 16;
            if (!g->title().isEmpty() && needs > w->width()) out << describe(w, g->title(), needs, w->width());
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!e->isReadOnly() || e->text().isEmpty()) continue;
            const int needs = fm.horizontalAdvance(e->text()) + 8;
            if (needs > w->width()) out << describe(w, e->text(), needs, w->width());
        }
    }
    return out;
}

int titleBarWidth(const QWidget* window)
{
    if (!window || window->windowTitle().isEmpty()) return 0;
    QFont title = window->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    constexpr int iconAndButtons = 120;
    return QFontMetrics(title).horizontalAdvance(window->windowTitle()) + iconAndButtons;
}

QImage grabWindow(QWidget* window)
{
    return window ? window->grab().toImage() : QImage();
}

bool saveWindowPicture(QWidget* window, const QString& fileName)
{
    const QImage image = grabWindow(window);
    // A missing window or an empty grab ends here, before a folder is made.
    if (image.isNull()) return false;
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return image.save(fileName, "PNG");
}

} // namespace forms
