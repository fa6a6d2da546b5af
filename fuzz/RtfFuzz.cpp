// The RTF reader of the rich text box: the input is read as RTF text
// (Windows-1252) into a document (Qt's own layout of it is not fuzzed here:
// it costs most of the time). A text made safe with rtfEscape must read
// back as itself.
#include "GuiSupport.h"

#include "forms/RichTextReader.h"
#include "forms/RichTextWriter.h"
#include "vb/Codec.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::guiEnvironment();
    const QString text = vb::fromCp1252(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    {
        QTextDocument document;
        const bool read = forms::readRtf(text, document);
        if (!text.startsWith(QLatin1String("{\\rtf"))) fuzz::require(!read && document.isEmpty());
        (void)document.toPlainText();
    }
    // Data escaped for RTF never acts as markup. Line breaks and other
    // control characters are not text in RTF, and a document shows a
    // no-break space as a space.
    bool plain = true;
    for (QChar c : text) plain &= c.unicode() >= 0x20 && c != QChar::Nbsp && c.unicode() != 0x7F;
    if (plain) {
        QTextDocument document;
        fuzz::require(forms::readRtf(QStringLiteral("{\\rtf1 ") + forms::rtfEscape(text) + QLatin1Char('}'), document));
        fuzz::require(document.toPlainText() == text);
    }
    return 0;
}
