// The program's own language file: it loads, and every item is sound.
#include "LngTestSupport.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QString programFile = QStringLiteral(VK_SOURCE_ROOT "/data/Vlietkompas.lng");

// The placeholders of a text, in order.
QStringList placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression token(QStringLiteral("%\\d+"));
    for (const auto& m : token.globalMatch(text)) found << m.captured();
    found.sort();
    return found;
}

TEST_F(LngTest, ProgramLanguageFileLoadsWithDutchAndEnglish)
{
    auto english = load(programFile, 2);
    ASSERT_EQ(english->LastError(), "");
    EXPECT_EQ(english->Count(), 2);
    EXPECT_EQ(english->Name(1), "Nederlands");
    EXPECT_EQ(english->Name(2), "English");
    EXPECT_EQ(english->TranslateStr("Fout %1 (%2) in routine %3."), "Error %1 (%2) in routine %3.");
    auto dutch = load(programFile, 1);
    EXPECT_EQ(dutch->TranslateStr("Fout %1 (%2) in routine %3."), "Fout %1 (%2) in routine %3.");

    // Each item: one key only once, and the English text keeps the key's
    // placeholders.
    QFile f(programFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = vb::fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    static const QRegularExpression item(QStringLiteral(R"re(^(\d+),"([^"]*)","([^"]*)","([^"]*)"$)re"));
    QSet<QString> keys;
    int items = 0;
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << "line ends are CR LF";
        if (!line.front().isDigit() || line.startsWith(QLatin1String("0,"))) continue;
        const auto m = item.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        ++items;
        const QString key = m.captured(2);
        const QString text = m.captured(4).isEmpty() ? key : m.captured(4);
        EXPECT_FALSE(keys.contains(key.toCaseFolded())) << "repeated key " << key.toStdString();
        keys.insert(key.toCaseFolded());
        EXPECT_EQ(placeholders(text), placeholders(key)) << key.toStdString();
        EXPECT_EQ(english->TranslateStr(key), text);
    }
    EXPECT_GT(items, 0);
}

} // namespace
