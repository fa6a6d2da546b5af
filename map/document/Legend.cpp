/*
 * Gives a new legend box and its font their starting values, and copies settings between the live
 * fields and a stored copy. CLegends works on two levels: it keeps a copy of its list and has its
 * boxes store or restore their own fields. Store has to come before Restore, because a box that
 * was never stored gets the zero values of its untouched copy, such as BackColor 0 instead of
 * 0xFFFFFF.
 */
#include "map/document/Legend.h"

#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/objects/ValueObject.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

void InitFont(CFont& font)
{
    font.setColor(0);
    font.setName(QStringLiteral("Arial"));
    font.setSize(8);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeThru(false);
    font.setAngleBaseLine(0);
    font.setAngleCharacters(0);
    font.setTransparent(true);
}

// Style and Tag are not set, so a new box keeps their member initialisers. The box must have a
// font, which is dereferenced here.
void InitLegend(CLegend& box)
{
    box.setBackColor(0xFFFFFF);
    box.setBackStyle(1);
    box.setBorderStyle(1);
    box.setCaption(QString());
    box.setForeColor(0);
    box.setLeft(0);
    box.setSection(QString());
    box.setTop(0);
    box.setVisible(false);
    box.setEnabled(false);
    InitFont(*box.Font());
}

CLegend::CLegend() { InitLegend(*this); }

void CLegend::ILegend_setFont(const std::shared_ptr<IFont>& v) { Font_ = ovnMObj::requireOwn<CFont>(v); }

void CLegend::Store()
{
    store_.BackColor = BackColor_;
    store_.BackStyle = BackStyle_;
    store_.BorderStyle = BorderStyle_;
    store_.Caption = Caption_;
    store_.Enabled = Enabled_;
    StoreFont(*ovnMObj::requirePart(Font_), store_.Font);
    store_.ForeColor = ForeColor_;
    store_.Left = Left_;
    store_.Section = Section_;
    store_.Style = Style_;
    store_.Tag = Tag_;
    store_.Top = Top_;
    store_.Visible = Visible_;
}

void CLegend::Restore()
{
    BackColor_ = store_.BackColor;
    BackStyle_ = store_.BackStyle;
    BorderStyle_ = store_.BorderStyle;
    Caption_ = store_.Caption;
    Enabled_ = store_.Enabled;
    // The old settings are written into the font object the box has now; the pointer itself is not
    // put back when another font was assigned since Store.
    RestoreFont(store_.Font, *ovnMObj::requirePart(Font_));
    ForeColor_ = store_.ForeColor;
    Left_ = store_.Left;
    Section_ = store_.Section;
    Style_ = store_.Style;
    Tag_ = store_.Tag;
    Top_ = store_.Top;
    Visible_ = store_.Visible;
}

void CLegends::Add(const std::shared_ptr<CLegend>& newLegend, const QString& sKey) { list_.Add(newLegend, sKey); }

std::vector<std::shared_ptr<CLegend>> CLegends::NewEnum() const
{
    std::vector<std::shared_ptr<CLegend>> out;
    for (int32_t i = 1; i <= list_.Count(); ++i) out.push_back(list_.Item(i));
    return out;
}

void CLegends::Store()
{
    // The copied entries point to the same boxes, so this keeps membership and order but no
    // settings; those need the loop below.
    snapshot_ = list_;
    for (const auto& box : NewEnum()) box->Store();
}

void CLegends::Restore()
{
    // The list comes first, so that boxes removed since Store are back when the loop restores
    // fields. A second Restore finds no snapshot and keeps the list as it is.
    if (snapshot_) {
        list_ = *snapshot_;
        snapshot_.reset();
    }
    for (const auto& box : NewEnum()) box->Restore();
}

void CLegends::RemoveStore()
{
    snapshot_.reset();
    for (const auto& box : NewEnum()) box->Store();
}

bool CLegends::ICollection_Add(const com::ObjectPtr& NewObject, const QString& sKey)
{
    // A null object fails the cast too and raises the same error as a foreign class.
    auto box = std::dynamic_pointer_cast<CLegend>(NewObject);
    if (!box) vb::raise(vb::err::TypeMismatch);
    Add(box, sKey);
    return true;
}

bool CLegends::ICollection_Remove(const QVariant& Index)
{
    // The string "2" is a key here, not position 2.
    if (Index.typeId() == QMetaType::QString) list_.Remove(Index.toString());
    else list_.Remove(vb::CLng(vb::Variant(Index.toDouble())));
    return true;
}

com::ObjectPtr CLegends::ICollection_Item(const QVariant& Index)
{
    if (Index.typeId() == QMetaType::QString) return list_.Item(Index.toString());
    return list_.Item(static_cast<int>(vb::CLng(vb::Variant(Index.toDouble()))));
}

bool CLegends::ICollection_MoveUp(const QVariant&) { ovnMap::raiseNotCoded(); }
bool CLegends::ICollection_MoveDown(const QVariant&) { ovnMap::raiseNotCoded(); }
bool CLegends::ICollection_KeyInUse(const QVariant&) { ovnMap::raiseNotCoded(); }
