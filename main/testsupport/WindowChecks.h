#pragma once
// Checks of the main program's windows as a user sees them: Dutch texts
// left in a window shown in another language, texts cut off by their
// controls, and a picture of the window kept with the test's output.
#include "main/shell/Globals.h"

#include "cmake/testmain/TestPictures.h"

#include "forms/ClippedText.h"
#include "forms/FlexGrid.h"
#include "forms/TranslatableWindow.h"
#include "language/KVTlng.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QMap>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace testsupport {

// The texts of the window (caption, captions, tool tips, texts and list
// entries of its controls, and any extra texts given, such as those a
// window paints) that the loaded language would still translate: key texts
// that nobody translated. Empty when the window is fully in the language.
inline QStringList untranslatedTexts(QWidget* window, const QStringList& extra = {})
{
    QStringList out;
    if (!gobjLanguage || !window) return out;
    auto check = [&out](const QString& where, const QString& text) {
        const QString key = text.trimmed();
        if (key.isEmpty()) return;
        if (gobjLanguage->TranslateStr(key) != key) out << where + QStringLiteral(": ") + key;
    };
    auto read = [](const std::function<QString()>& get) {
        try {
            return get();
        } catch (const vb::Error&) {
            return QString(); // the control has no such property
        }
    };
    const forms::TranslatableWindow w(window);
    check(QStringLiteral("Caption"), w.Caption());
    for (int i = 0; i < w.Count(); ++i) {
        forms::TranslatableControl& c = w.Control(i);
        const QObject* o = c.object();
        const QString name = o ? o->objectName() : QString::number(i);
        if (const auto* widget = qobject_cast<const QWidget*>(o); widget && !widget->isVisibleTo(window)) continue;
        check(name, read([&] { return c.Caption(); }));
        check(name + QStringLiteral(".ToolTipText"), read([&] { return c.ToolTipText(); }));
        check(name + QStringLiteral(".Text"), read([&] { return c.Text(); }));
        int count = 0;
        try {
            count = c.ListCount();
        } catch (const vb::Error&) {
        }
        for (int j = 0; j < count; ++j) check(name + QStringLiteral(".List"), read([&] { return c.List(j); }));
    }
    for (const QString& t : extra) check(QStringLiteral("painted"), t);
    return out;
}

// The access key of a caption ("&Close" gives "C"), empty where it has none.
inline QString accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption.mid(i + 1, 1).toCaseFolded();
        ++i; // "&&" is an ampersand
    }
    return {};
}

// Access keys that two or more of the window's shown buttons, or two menus
// of its menu bar, share: Alt with such a key only moves the focus between
// them, so the button the key names is never pressed. One line per key,
// with the captions that share it.
inline QStringList sharedAccessKeys(QWidget* window)
{
    QStringList out;
    auto collect = [&out](const QStringList& captions) {
        QMap<QString, QStringList> byKey;
        for (const QString& c : captions)
            if (const QString k = accessKey(c); !k.isEmpty()) byKey[k] << c;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            if (it.value().size() > 1) out << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    };
    QStringList buttons;
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window)) buttons << b->text();
    collect(buttons);
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        QStringList menus;
        for (const QAction* a : bar->actions())
            if (a->isVisible()) menus << a->text();
        collect(menus);
    }
    return out;
}

// The cells of a flex grid that would not show whole: a text wider than its
// column, or, in the header row (which wraps between words), a word wider
// than its column or a header taller than the row. Hidden columns are
// passed over.
inline QStringList cutGridCells(const forms::FlexGrid& g)
{
    QStringList out;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int32_t c = 0; c < g.Cols(); ++c) {
        const int32_t width = g.ColWidth(c);
        if (width <= 0) continue;
        const QString header = g.TextMatrix(0, c);
        if (g.TextHeightTwips(header, width) > g.RowHeight(0)) out << QStringLiteral("header %1: %2").arg(c).arg(header);
        for (const QString& word : header.split(blanks, Qt::SkipEmptyParts))
            if (g.TextWidthTwips(word) > width) out << QStringLiteral("header word %1: %2").arg(c).arg(word);
        for (int32_t r = 1; r < g.Rows(); ++r)
            if (g.TextWidthTwips(g.TextMatrix(r, c)) > width)
                out << QStringLiteral("cell %1,%2: %3").arg(r).arg(c).arg(g.TextMatrix(r, c));
    }
    return out;
}

// Keeps a picture of the window as it is drawn now, for a person to look
// at (cmake/testmain/TestPictures.h: where it goes, and its name under
// QT_SCALE_FACTOR); its file, empty when it could not be written.
inline QString keepPicture(QWidget* window, const QString& name)
{
    const QString file = picturePath(name);
    return forms::saveWindowPicture(window, file) ? file : QString();
}

} // namespace testsupport
