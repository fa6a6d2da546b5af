/*
 * Holds the settings of legend boxes and the ordered list of them. Hosts come in through the
 * ILegend_ and ICollection_ overrides, the library through the typed members, and both ways reach
 * the same fields. Setters only assign: nothing is checked, announced or redrawn. Store, Restore
 * and RemoveStore of the list pass on to the boxes, so a settings dialog can be undone with one
 * call on CLegends.
 */
#pragma once
// The three legend boxes of a map document (legend, title, info): records
// of presentation settings that the host shows and the map document file
// keeps in its sections "[Legend]", "[Title]" and "[Info]". Both classes
// take part in the settings snapshot of the map's dialog call-back.
#include "map/contracts/Contracts.h"
#include "map/objects/FontLabelSymbol.h"
#include "vb/Collection.h"

#include <memory>
#include <optional>

class CLegend : public ILegend {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6516-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{5BF385E5-6DB6-4C9E-90DF-9122D58E20CE}");
    // Reports the class's own interface id together with the ids of ILegend.
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({{IID}, ILegend::ids()}); }

    // A new box with the defaults of InitLegend.
    CLegend();

    // Names the file section the box belongs to; the CMap constructor gives its three boxes
    // theirs.
    QString Section() const { return Section_; }
    void setLeft(double v) { Left_ = v; }
    double Left() const { return Left_; }
    void setTop(double v) { Top_ = v; }
    double Top() const { return Top_; }
    void setVisible(bool v) { Visible_ = v; }
    bool Visible() const { return Visible_; }
    void setEnabled(bool v) { Enabled_ = v; }
    bool Enabled() const { return Enabled_; }
    void setBackStyle(int32_t v) { BackStyle_ = v; }
    int32_t BackStyle() const { return BackStyle_; }
    void setTag(const QString& v) { Tag_ = v; }
    QString Tag() const { return Tag_; }
    void setCaption(const QString& v) { Caption_ = v; }
    QString Caption() const { return Caption_; }
    void setStyle(int32_t v) { Style_ = v; }
    int32_t Style() const { return Style_; }
    void setBackColor(int32_t v) { BackColor_ = v; }
    int32_t BackColor() const { return BackColor_; }
    void setForeColor(int32_t v) { ForeColor_ = v; }
    int32_t ForeColor() const { return ForeColor_; }
    void setBorderStyle(int32_t v) { BorderStyle_ = v; }
    int32_t BorderStyle() const { return BorderStyle_; }
    // The box shares this font object with the caller, so later changes to it show in the box.
    void setFont(const std::shared_ptr<CFont>& v) { Font_ = v; }
    std::shared_ptr<CFont> Font() const { return Font_; }

    // Library-internal.
    void setSection(const QString& v) { Section_ = v; }
    // There is one stored copy per box, and a second Store overwrites the first.
    void Store();
    // Leaves the stored copy in place, so restoring twice gives the same result.
    void Restore();
    // A single box has no list to drop. Accepting the present settings means making them the
    // stored ones, after which Restore changes nothing.
    void RemoveStore() { Store(); }

protected:
    void ILegend_setSection(const QString& v) override { Section_ = v; }
    QString ILegend_Section() override { return Section_; }
    void ILegend_setLeft(double v) override { Left_ = v; }
    double ILegend_Left() override { return Left_; }
    void ILegend_setTop(double v) override { Top_ = v; }
    double ILegend_Top() override { return Top_; }
    void ILegend_setVisible(bool v) override { Visible_ = v; }
    bool ILegend_Visible() override { return Visible_; }
    void ILegend_setEnabled(bool v) override { Enabled_ = v; }
    bool ILegend_Enabled() override { return Enabled_; }
    void ILegend_setBackStyle(int32_t v) override { BackStyle_ = v; }
    int32_t ILegend_BackStyle() override { return BackStyle_; }
    void ILegend_setTag(const QString& v) override { Tag_ = v; }
    QString ILegend_Tag() override { return Tag_; }
    void ILegend_setCaption(const QString& v) override { Caption_ = v; }
    QString ILegend_Caption() override { return Caption_; }
    void ILegend_setStyle(int32_t v) override { Style_ = v; }
    int32_t ILegend_Style() override { return Style_; }
    void ILegend_setBackColor(int32_t v) override { BackColor_ = v; }
    int32_t ILegend_BackColor() override { return BackColor_; }
    void ILegend_setForeColor(int32_t v) override { ForeColor_ = v; }
    int32_t ILegend_ForeColor() override { return ForeColor_; }
    void ILegend_setBorderStyle(int32_t v) override { BorderStyle_ = v; }
    int32_t ILegend_BorderStyle() override { return BorderStyle_; }
    void ILegend_setFont(const std::shared_ptr<IFont>& v) override;
    // Hands out the live font, not a copy.
    std::shared_ptr<IFont> ILegend_Font() override { return Font_; }

private:
    // One entry per setting of the box. A new setting has to be added here, in Store and in
    // Restore, or cancelling the dialog leaves it changed.
    struct TLegendStore {
        int32_t BackColor = 0, BackStyle = 0, BorderStyle = 0;
        QString Caption;
        bool Enabled = false;
        TFont Font;
        int32_t ForeColor = 0;
        double Left = 0;
        QString Section;
        int32_t Style = 0;
        QString Tag;
        double Top = 0;
        bool Visible = false;
    };

    // InitLegend overwrites most of these zeros during construction; Style_ and Tag_ keep their
    // initial values.
    int32_t BorderStyle_ = 0, ForeColor_ = 0, BackColor_ = 0, Style_ = 0;
    QString Caption_, Tag_;
    int32_t BackStyle_ = 0;
    bool Enabled_ = false, Visible_ = false;
    double Top_ = 0, Left_ = 0;
    QString Section_;
    // Made before the constructor body runs, which InitLegend relies on when it dereferences
    // Font().
    std::shared_ptr<CFont> Font_ = std::make_shared<CFont>();
    TLegendStore store_;
};

// Library-internal defaults of a new box.
void InitLegend(CLegend& box);
// The font defaults of maps and legend boxes.
void InitFont(CFont& font);

// Positions count from 1 and carry meaning: CMap adds the legend, title and info boxes in that
// order, and LoadData writes the data description into the caption of box 1.
class CLegends : public ICollection {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6518-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{640ACD9F-90BB-4F32-AFAF-DB40E0E2B2E2}");
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({{IID}, ICollection::ids()}); }

    // A number kept for the host; no lookup in this class reads it.
    void setIndex(int32_t v) { Index_ = v; }
    int32_t Index() const { return Index_; }
    // Adds at the end, under sKey when it is not empty (457 when taken).
    void Add(const std::shared_ptr<CLegend>& newLegend, const QString& sKey = {});
    // 9 outside 1..Count.
    std::shared_ptr<CLegend> Item(int32_t Index) const { return list_.Item(Index); }
    int32_t Count() const { return list_.Count(); }
    // Boxes behind the removed one move down by one position, so a loop that removes several has
    // to run from the end.
    void Remove(int32_t Index) { list_.Remove(Index); }
    // Returns a separate vector of the pointers, so the list may change while a caller walks
    // through it.
    std::vector<std::shared_ptr<CLegend>> NewEnum() const;

    // Library-internal snapshot of the list and of every box.
    void Store();
    void Restore();
    // Drops the kept list and makes the boxes' present fields their stored ones. A Restore after
    // this keeps the current list.
    void RemoveStore();

protected:
    bool ICollection_Add(const com::ObjectPtr& NewObject, const QString& sKey) override;
    // A string is taken as a key, anything else as a position.
    bool ICollection_Remove(const QVariant& Index) override;
    int32_t ICollection_Count() override { return Count(); }
    com::ObjectPtr ICollection_Item(const QVariant& Index) override;
    // No enumerator object exists in this component model: hosts enumerate
    // through NewEnum() of the default interface.
    com::ObjectPtr ICollection_NewEnum() override { return nullptr; }
    void ICollection_setIndex(int32_t v) override { Index_ = v; }
    int32_t ICollection_Index() override { return Index_; }
    bool ICollection_MoveUp(const QVariant&) override;
    bool ICollection_MoveDown(const QVariant&) override;
    bool ICollection_KeyInUse(const QVariant&) override;

private:
    int32_t Index_ = 0;
    vb::Collection<std::shared_ptr<CLegend>> list_;
    // Empty means that no list is kept, which differs from a kept list without boxes: restoring
    // that one empties the collection.
    std::optional<vb::Collection<std::shared_ptr<CLegend>>> snapshot_;
};
