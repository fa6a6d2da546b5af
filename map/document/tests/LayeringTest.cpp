// The map document core knows no layer kind: the kinds (and the map
// document file, which knows them all) include the document, never the
// other way round, so a new kind joins through the registration alone.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Layering, TheDocumentIncludesNoLayerKind)
{
    const QDir folder(QStringLiteral(VK_SOURCE_DIR "/map/document"));
    const QStringList sources = folder.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    ASSERT_FALSE(sources.isEmpty());
    const QRegularExpression kind(
        QStringLiteral(R"(#include\s+"map/(vector|shape|image|mapfile|grid|gridrender|import|mapcontrol)/)"));
    for (const QString& name : sources) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        const auto match = kind.match(text);
        EXPECT_FALSE(match.hasMatch()) << name.toStdString() << ": " << match.captured(0).toStdString();
    }
}

} // namespace
