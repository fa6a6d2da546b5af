// The standard font object and the address opener.
#include "ErrorOf.h"
#include "forms/AddressOpener.h"
#include "forms/StdFont.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;
using forms::test::errorOf;

TEST(StdFontObject, NamesTheChangedPropertyAndClonesWithoutListeners)
{
    StdFont font(QFont(QStringLiteral("Liberation Serif"), 12));
    EXPECT_EQ(font.Name(), "Liberation Serif");
    EXPECT_EQ(font.Size(), 12.0);
    QStringList changes;
    font.Changed.connect([&](const QString& name) { changes << name; });
    font.setName(QStringLiteral("Liberation Sans"));
    font.setSize(8.25);
    font.setBold(true);
    // Setting the value it already has still raises Changed, which is why "Bold" stands twice in
    // the expected list.
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikethrough(true);
    EXPECT_EQ(changes, (QStringList{"Name", "Size", "Bold", "Bold", "Italic", "Underline", "Strikethrough"}));
    // A refused size leaves the font at 8.25 and announces nothing: the count of 7 checked further
    // down includes no entry for it.
    EXPECT_EQ(errorOf([&] { font.setSize(0); }), 380);
    EXPECT_EQ(font.Size(), 8.25);

    auto copy = font.Clone();
    EXPECT_TRUE(copy->sameAs(font));
    // The copy is independent both ways: the original stays bold, and its listener does not hear
    // of this change, so the list keeps its 7 entries.
    copy->setBold(false);
    EXPECT_TRUE(font.Bold());
    EXPECT_EQ(changes.size(), 7);
    const QFont q = font.toQFont();
    EXPECT_EQ(q.family(), "Liberation Sans");
    EXPECT_TRUE(q.bold() && q.italic() && q.underline() && q.strikeOut());
}

TEST(AddressOpenerService, AddressesAreRecordedWithTheirOwner)
{
    QWidget owner;
    AddressRecorder outer;
    {
        // Recorders nest: while this one lives it takes the request, and the outer one sees
        // nothing of it. When the block ends the outer one records again, so it holds just the
        // mailto request.
        AddressRecorder inner;
        EXPECT_TRUE(OpenAddress(QStringLiteral("https://orvana.example/"), &owner));
        ASSERT_EQ(inner.requests().size(), 1u);
        EXPECT_EQ(inner.requests()[0].address, "https://orvana.example/");
        EXPECT_EQ(inner.requests()[0].owner, &owner);
    }
    OpenAddress(QStringLiteral("mailto:info@orvana.example"));
    ASSERT_EQ(outer.requests().size(), 1u);
    EXPECT_EQ(outer.requests()[0].owner, nullptr);
}
