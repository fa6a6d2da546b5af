#include "main/shell/Text.h"

#include "main/shell/Globals.h"

#include "forms/Application.h"
#include "vb/Conversion.h"

namespace shell {

QString TranslateStr(const QString& text)
{
    return text;
}

QString LangFormat(const QString& format, std::initializer_list<vb::Variant> arguments)
{
    // Each placeholder is replaced once, in argument order, by the argument's text.
    QString out = format;
    int n = 1;
    for (const vb::Variant& a : arguments) {
        const QString mark = QLatin1Char('%') + QString::number(n++);
        const qsizetype at = out.indexOf(mark);
        if (at >= 0) out.replace(at, mark.size(), vb::CStr(a));
    }
    return out;
}

QString programTitle()
{
    return forms::App().Title();
}

int16_t languageIndex() { return 0; }

void setLanguageIndex(int16_t index) { (void)index; }

QString languageLastError() { return {}; }

bool collectingUnknownStrings() { return false; }

void saveUnknownStrings(const QString& fileName) { (void)fileName; }

} // namespace shell
