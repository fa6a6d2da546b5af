/*
 * Pins down how the style objects store values, raise Changed, hold their parts and clone, both on
 * their own interface and through the contract reached by a static_cast. Most event tests record
 * the names that handlers receive and compare them with the stored state, so a missing event shows
 * as clearly as an unwanted one. A border subscribes to its current line and reports any change of
 * it as "Line", but stays silent about its fill. Part setters keep the object they are given,
 * whereas clones get parts of their own.
 */
#include "map/objects/FontLabelSymbol.h"
#include "map/contracts/NullContracts.h"
#include "ValueTestSupport.h"

namespace {

// The handler keeps a reference to the vector, so the vector must stay alive for as long as the
// event can still be raised.
void recordChanged(ovnMObj::ChangedEvent& ev, std::vector<QString>& into)
{
    ev.connect([&into](const QString& n) { into.push_back(n); });
}

TEST(StylesChanged, LineFillBorderAndFontRaiseOnBothInterfaces)
{
    // Row values have to differ from the initial ones, or holdsNew would be true before anything
    // was stored. That is why Transparent is set to false further down: a new font starts with
    // true. The closing true says that the contract setters of these classes raise Changed as
    // well.
    checkChangedTable<CLine>({VALUE_ROW(CLine, ILine, Style, mplLSDashDot), VALUE_ROW(CLine, ILine, Width, 2.5),
                              VALUE_ROW(CLine, ILine, Color, 0x0000FF)},
                             true);
    checkChangedTable<CFill>({VALUE_ROW(CFill, IFill, Style, mplFSCross), VALUE_ROW(CFill, IFill, Color, 0x00FF00)},
                             true);
    checkChangedTable<CBorder>({VALUE_ROW(CBorder, IBorder, Style, mplBSEllips)}, true);
    checkChangedTable<CFont>(
        {VALUE_ROW(CFont, IFont, BackColor, 0x123456), VALUE_ROW(CFont, IFont, Transparent, false),
         VALUE_ROW(CFont, IFont, StrikeThru, true), VALUE_ROW(CFont, IFont, Underline, true),
         VALUE_ROW(CFont, IFont, Italic, true), VALUE_ROW(CFont, IFont, Bold, true),
         VALUE_ROW(CFont, IFont, Size, 12.5), VALUE_ROW(CFont, IFont, Color, 0xFF),
         VALUE_ROW(CFont, IFont, Name, QStringLiteral("Courier New")), VALUE_ROW(CFont, IFont, AngleBaseLine, 450.0),
         VALUE_ROW(CFont, IFont, AngleCharacters, 900.0)},
        true);
}

TEST(StyleDefaults, NewObjectsHoldTheirInitialValues)
{
    CLine line;
    EXPECT_EQ(line.Width(), 0);
    EXPECT_EQ(line.Color(), 0);
    EXPECT_EQ(line.Style(), mplLSSolid);
    CFill fill;
    EXPECT_EQ(fill.Color(), 0xC0FFFF);
    EXPECT_EQ(fill.Style(), mplFSSolid);
    // A border adjusts the parts it creates: its fill starts as 0xFFFF where a separate CFill has
    // 0xC0FFFF, and its line has width 1 where a separate CLine has 0.
    CBorder border;
    EXPECT_EQ(border.Style(), mplBSNone);
    EXPECT_EQ(border.Fill()->Color(), 0xFFFF);
    EXPECT_EQ(border.Fill()->Style(), mplFSSolid);
    EXPECT_EQ(border.Line()->Color(), 0);
    EXPECT_EQ(border.Line()->Style(), mplLSSolid);
    EXPECT_EQ(border.Line()->Width(), 1);

    CFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.Color(), 0);
    EXPECT_EQ(font.BackColor(), 0);
    EXPECT_TRUE(font.Transparent());
    EXPECT_FALSE(font.Bold() || font.Italic() || font.Underline() || font.StrikeThru());
    EXPECT_EQ(font.AngleBaseLine(), 0);
    EXPECT_EQ(font.AngleCharacters(), 0);

    CLabel label;
    EXPECT_EQ(label.Style(), mplLBNone);
    EXPECT_EQ(label.Size(), 0);
    EXPECT_FALSE(label.ScaleLabel());
    EXPECT_TRUE(label.Tag().isEmpty());
    ASSERT_TRUE(label.Border() && label.Font());
    EXPECT_EQ(label.Font()->Name(), QStringLiteral("Arial"));

    CSymbol symbol;
    EXPECT_EQ(symbol.Style(), mplSTTrueType);
    EXPECT_EQ(symbol.Character(), 164);
    EXPECT_EQ(symbol.Size(), 0);
    EXPECT_EQ(symbol.Picture(), TPicture{});
    ASSERT_TRUE(symbol.Font() && symbol.Fill() && symbol.Line());
    // The symbol replaces the font name, where a separate CFont says "Arial", but leaves the size
    // of 10 and the fill colour at their usual initial values.
    EXPECT_EQ(symbol.Font()->Name(), QStringLiteral("Wingdings"));
    EXPECT_EQ(symbol.Font()->Size(), 10);
    EXPECT_EQ(symbol.Fill()->Color(), 0xC0FFFF);
}

TEST(Border, ForwardsChangesOfItsCurrentLineOnly)
{
    auto border = std::make_shared<CBorder>();
    std::vector<QString> borderNames, lineNames, fillNames;
    recordChanged(border->Changed, borderNames);
    recordChanged(border->Line()->Changed, lineNames);
    recordChanged(border->Fill()->Changed, fillNames);

    // One store raises two events with different names: the line reports the property, "Width",
    // and the border reports the part that changed, "Line".
    border->Line()->setWidth(3);
    EXPECT_EQ(lineNames, std::vector<QString>{QStringLiteral("Width")});
    EXPECT_EQ(borderNames, std::vector<QString>{QStringLiteral("Line")});
    // Setting through the contract raises the line's event too, so the border hears it and its
    // count goes from 1 to 2.
    static_cast<ILine&>(*border->Line()).setColor(5);
    EXPECT_EQ(borderNames.size(), 2u);

    // The fill raises its own event, but the border has no subscription to it, so the border's
    // count stays at 2.
    border->Fill()->setColor(0xFF);
    EXPECT_EQ(fillNames, std::vector<QString>{QStringLiteral("Color")});
    EXPECT_EQ(borderNames.size(), 2u);

    // Replacing the line re-subscribes; replacing parts raises nothing.
    auto oldLine = border->Line();
    auto newLine = std::make_shared<CLine>();
    border->setLine(newLine);
    border->setFill(std::make_shared<CFill>());
    EXPECT_EQ(borderNames.size(), 2u);
    oldLine->setStyle(mplLSDot);
    EXPECT_EQ(borderNames.size(), 2u);
    EXPECT_EQ(oldLine->Changed.count(), 1u); // only the test's own recorder is left
    newLine->setStyle(mplLSDot);
    EXPECT_EQ(borderNames.size(), 3u);

    // Through the contract as well.
    auto third = std::make_shared<CLine>();
    static_cast<IBorder&>(*border).setLine(third);
    // The contract setter must also move the subscription. Of these two writes only the one to
    // third is heard, which takes the count from 3 to 4.
    newLine->setWidth(9);
    third->setWidth(9);
    EXPECT_EQ(borderNames.size(), 4u);

    // A border that ends stops listening to a line others still hold.
    border.reset();
    // The reset destroys the border, as nothing else owns it. Its handler must be gone from the
    // line by then, otherwise the next setWidth would call into a destroyed object.
    EXPECT_EQ(third->Changed.count(), 0u);
    third->setWidth(1);
}

TEST(Border, HandlerErrorReachesTheLineSetterWithTheValueKept)
{
    auto border = std::make_shared<CBorder>();
    border->Changed.connect([](const QString&) { vb::raise(777); });
    auto line = border->Line();
    // The error starts in a handler of the border, passes through the border's forwarding and
    // leaves by the line's setter. The width is stored before the event is raised, so it remains
    // 4.
    EXPECT_EQ(errorOf([&] { line->setWidth(4); }), 777);
    EXPECT_EQ(line->Width(), 4);
}

TEST(Border, PartsAreSharedByReference)
{
    auto fill = std::make_shared<CFill>();
    auto a = std::make_shared<CBorder>();
    auto b = std::make_shared<CBorder>();
    a->setFill(fill);
    static_cast<IBorder&>(*b).setFill(fill);
    a->Fill()->setColor(0x112233);
    EXPECT_EQ(b->Fill()->Color(), 0x112233);
    // Up to here both borders hold one fill, so a colour set through a is seen through b. Each
    // clone makes its own fill, so setting 1 in ca leaves 0x112233 in cb.
    auto ca = a->Clone();
    auto cb = b->Clone();
    ca->Fill()->setColor(1);
    EXPECT_EQ(cb->Fill()->Color(), 0x112233);
    EXPECT_NE(ca->Fill(), cb->Fill());
}

TEST(ContractObjectSetters, RefuseObjectsOfAnotherClassAndKeepTheOldPart)
{
    auto border = std::make_shared<CBorder>();
    const auto oldFill = border->Fill();
    const auto oldLine = border->Line();
    IBorder& b = *border;
    // The null classes satisfy the contract type and compile here, but they are not CFill or
    // CLine. The setter checks the class at run time before it stores anything, so the old part
    // survives.
    EXPECT_EQ(errorOf([&] { b.setFill(std::make_shared<IFillNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { b.setLine(std::make_shared<ILineNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(border->Fill(), oldFill);
    EXPECT_EQ(border->Line(), oldLine);
    EXPECT_EQ(b.Fill(), oldFill);

    auto label = std::make_shared<CLabel>();
    const auto oldFont = label->Font();
    ILabel& l = *label;
    EXPECT_EQ(errorOf([&] { l.setFont(std::make_shared<IFontNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { l.setBorder(std::make_shared<IBorderNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(label->Font(), oldFont);

    auto symbol = std::make_shared<CSymbol>();
    ISymbol& s = *symbol;
    EXPECT_EQ(errorOf([&] { s.setLine(std::make_shared<ILineNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { s.setFill(std::make_shared<IFillNull>()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { s.setFont(std::make_shared<IFontNull>()); }), vb::err::TypeMismatch);

    auto font = std::make_shared<CFont>();
    // An object of the right class is accepted and kept by reference, so both getters return this
    // same pointer.
    s.setFont(font);
    EXPECT_EQ(symbol->Font(), font);
    EXPECT_EQ(s.Font(), font);
}

TEST(LineFillClone, CopiesAndTheContractSetCopiesSilently)
{
    auto line = std::make_shared<CLine>();
    line->setColor(0xAB);
    line->setStyle(mplLSDash);
    line->setWidth(2);
    auto copy = line->Clone();
    // A clone starts without subscribers; whoever wants its events has to connect to it.
    EXPECT_EQ(copy->Changed.count(), 0u);
    EXPECT_EQ(copy->Color(), 0xAB);
    EXPECT_EQ(copy->Style(), mplLSDash);
    EXPECT_EQ(copy->Width(), 2);

    auto target = std::make_shared<CLine>();
    int events = 0;
    target->Changed.connect([&](const QString&) { ++events; });
    // This copies into an existing object, whose handlers stay connected but are not called. Code
    // that relies on Changed will not learn of these three new values.
    static_cast<ILine&>(*target).setClone(line);
    EXPECT_EQ(target->Color(), 0xAB);
    EXPECT_EQ(target->Style(), mplLSDash);
    EXPECT_EQ(target->Width(), 2);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(errorOf([&] { static_cast<ILine&>(*target).setClone(std::make_shared<ILineNull>()); }),
              vb::err::TypeMismatch);

    auto fill = std::make_shared<CFill>();
    fill->setColor(7);
    fill->setStyle(mplFSVertical);
    auto ftarget = std::make_shared<CFill>();
    static_cast<IFill&>(*ftarget).setClone(fill);
    EXPECT_EQ(ftarget->Color(), 7);
    EXPECT_EQ(ftarget->Style(), mplFSVertical);
    EXPECT_EQ(errorOf([&] { static_cast<IFill&>(*ftarget).setClone(std::make_shared<IFillNull>()); }),
              vb::err::TypeMismatch);
    // The contract's Clone returns a contract pointer, and the cast confirms that a real CFill is
    // behind it.
    auto fc = std::dynamic_pointer_cast<CFill>(static_cast<IFill&>(*fill).Clone());
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->Style(), mplFSVertical);
}

TEST(BorderClone, SharesNothingAndListensToItsOwnLine)
{
    auto border = std::make_shared<CBorder>();
    border->setStyle(mplBSRoundedRect);
    border->Line()->setWidth(5);
    auto copy = border->Clone();
    EXPECT_EQ(copy->Style(), mplBSRoundedRect);
    EXPECT_EQ(copy->Line()->Width(), 5);
    EXPECT_NE(copy->Line(), border->Line());
    EXPECT_NE(copy->Fill(), border->Fill());
    std::vector<QString> names;
    recordChanged(copy->Changed, names);
    // The copy has to subscribe to its own new line and not to the source's. Changing the source
    // from 5 to 6 must therefore leave the copy silent, while the same change on its own line is
    // reported.
    border->Line()->setWidth(6);
    EXPECT_TRUE(names.empty());
    copy->Line()->setWidth(6);
    EXPECT_EQ(names, std::vector<QString>{QStringLiteral("Line")});

    // Contract Clone set: clones of the parts, style stored silently.
    auto target = std::make_shared<CBorder>();
    std::vector<QString> targetNames;
    recordChanged(target->Changed, targetNames);
    static_cast<IBorder&>(*target).setClone(border);
    EXPECT_EQ(target->Style(), mplBSRoundedRect);
    EXPECT_EQ(target->Line()->Width(), 6);
    EXPECT_NE(target->Line(), border->Line());
    EXPECT_TRUE(targetNames.empty());
    // The contract set put a new line into the target, so this write is heard only if the
    // subscription moved along with it.
    target->Line()->setColor(1);
    EXPECT_EQ(targetNames, std::vector<QString>{QStringLiteral("Line")});

    // Missing parts: the clone fails and the target keeps what it had.
    auto broken = std::make_shared<CBorder>();
    // The setter accepts null without complaint. The error comes later, when a clone needs the
    // part to copy it.
    broken->setLine(nullptr);
    EXPECT_EQ(errorOf([&] { broken->Clone(); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(errorOf([&] { static_cast<IBorder&>(*broken).Clone(); }), vb::err::ObjectVariableNotSet);
    // The source's parts must be cloned before the target's line is replaced. In the other order,
    // a failure would leave the target half changed.
    const auto keptLine = target->Line();
    EXPECT_EQ(errorOf([&] { static_cast<IBorder&>(*target).setClone(broken); }), vb::err::ObjectVariableNotSet);
    EXPECT_EQ(target->Line(), keptLine);
    EXPECT_EQ(errorOf([&] { static_cast<IBorder&>(*target).setClone(std::make_shared<IBorderNull>()); }),
              vb::err::TypeMismatch);
}

TEST(Font, OwnSettersGuardSizeAndNameTheContractDoesNot)
{
    auto font = std::make_shared<CFont>();
    std::vector<QString> names;
    recordChanged(font->Changed, names);
    // The own setters ignore a negative size and an empty name, and raise nothing for them. Zero
    // is not negative, so setSize(0) below is stored and raises the first "Size".
    font->setSize(-1);
    font->setName(QString());
    EXPECT_EQ(font->Size(), 10);
    EXPECT_EQ(font->Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(names.empty());
    font->setSize(0);
    EXPECT_EQ(font->Size(), 0);

    IFont& f = *font;
    // The contract setters store whatever they get. Together with the earlier setSize(0), this
    // makes the recorded names "Size", "Size", "Name".
    f.setSize(-1);
    f.setName(QString());
    EXPECT_EQ(font->Size(), -1);
    EXPECT_TRUE(font->Name().isEmpty());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Size"), QStringLiteral("Size"), QStringLiteral("Name")}));

    // A clone goes through the guarded setters: the fallbacks apply.
    font->setBold(true);
    font->setAngleBaseLine(300);
    // The source now holds size -1 and an empty name. The copy's setters refuse both, so it keeps
    // the 10 and "Arial" it was created with: a clone may differ from its source.
    auto copy = font->Clone();
    EXPECT_EQ(copy->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(copy->Size(), 10);
    EXPECT_TRUE(copy->Bold());
    EXPECT_EQ(copy->AngleBaseLine(), 300);

    // Contract Clone set is accepted without effect.
    auto other = std::make_shared<CFont>();
    other->setName(QStringLiteral("Times New Roman"));
    f.setClone(other);
    // The call raises no error, yet the name from other does not arrive. Use Clone to get a copy
    // of a font.
    EXPECT_TRUE(font->Name().isEmpty());
}

TEST(LabelClone, PartsAreNewObjects)
{
    auto label = std::make_shared<CLabel>();
    label->setTag(QStringLiteral("naam"));
    label->setStyle(mplLBNameAbove);
    label->setSize(8);
    label->setScaleLabel(true);
    label->Font()->setSize(14);
    label->Border()->setStyle(mplBSRectangle);
    auto copy = label->Clone();
    EXPECT_EQ(copy->Tag(), QStringLiteral("naam"));
    EXPECT_EQ(copy->Style(), mplLBNameAbove);
    EXPECT_EQ(copy->Size(), 8);
    EXPECT_TRUE(copy->ScaleLabel());
    EXPECT_NE(copy->Font(), label->Font());
    EXPECT_NE(copy->Border(), label->Border());
    EXPECT_EQ(copy->Border()->Style(), mplBSRectangle);
    // The copy owns its font, so raising its size to 20 leaves the source at 14.
    copy->Font()->setSize(20);
    EXPECT_EQ(label->Font()->Size(), 14);

    // A font shared by two labels shows later changes in both.
    auto other = std::make_shared<CLabel>();
    // The setter keeps the pointer and makes no copy, so the two labels now depend on one font
    // until either gets another.
    static_cast<ILabel&>(*other).setFont(label->Font());
    label->Font()->setItalic(true);
    EXPECT_TRUE(other->Font()->Italic());

    // Contract Clone set: no effect.
    static_cast<ILabel&>(*other).setClone(copy);
    EXPECT_EQ(other->Tag(), QString());

    // As with the border, a missing part is accepted by the setter and makes the later Clone fail.
    label->setFont(nullptr);
    EXPECT_EQ(errorOf([&] { label->Clone(); }), vb::err::ObjectVariableNotSet);
}

TEST(SymbolClone, PartsAreNewAndThePictureIsCopied)
{
    auto symbol = std::make_shared<CSymbol>();
    // The seven numbers all differ, so two fields swapped while copying would not go unnoticed.
    const TPicture pic{11, 22, 3, 40, 50, 60, 70};
    static_cast<ISymbol&>(*symbol).setPicture(pic);
    symbol->setCharacter(65);
    symbol->setStyle(mplSTCircle);
    symbol->setSize(4);
    symbol->setTag(QStringLiteral("t"));
    // This differs from the initial 0xC0FFFF, so the check on the copy proves that the colour was
    // taken from the source and is not a fresh default.
    symbol->Fill()->setColor(0x0000FF);
    auto copy = symbol->Clone();
    EXPECT_EQ(copy->Picture(), pic);
    EXPECT_EQ(copy->Character(), 65);
    EXPECT_EQ(copy->Style(), mplSTCircle);
    EXPECT_EQ(copy->Size(), 4);
    EXPECT_EQ(copy->Tag(), QStringLiteral("t"));
    EXPECT_EQ(copy->Fill()->Color(), 0x0000FF);
    EXPECT_EQ(copy->Font()->Name(), QStringLiteral("Wingdings"));
    EXPECT_NE(copy->Fill(), symbol->Fill());
    EXPECT_NE(copy->Font(), symbol->Font());
    EXPECT_NE(copy->Line(), symbol->Line());

    // The symbol passes nothing on when its parts change (it has no event).
    int fillEvents = 0;
    symbol->Fill()->Changed.connect([&](const QString&) { ++fillEvents; });
    symbol->Fill()->setColor(1);
    EXPECT_EQ(fillEvents, 1);

    static_cast<ISymbol&>(*symbol).setClone(copy);
    // The copy's fill still has 0x0000FF while the symbol's was just set to 1. Reading 1 shows
    // that the contract set took nothing from the copy.
    EXPECT_EQ(symbol->Fill()->Color(), 1);

    symbol->setLine(nullptr);
    // Cloning through the contract needs the line as well, so the missing part raises the same
    // error there.
    EXPECT_EQ(errorOf([&] { static_cast<ISymbol&>(*symbol).Clone(); }), vb::err::ObjectVariableNotSet);
}

} // namespace
