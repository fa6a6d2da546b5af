/*
 * Declares three style objects, each with a public set of methods and a protected set of interface
 * overrides that work on the same fields. Values written on one route are therefore read back on
 * the other. The font is the innermost piece and announces its changes, while label and symbol are
 * plain holders that hand out pointers to their parts. A caller who edits a font obtained from a
 * label changes that label directly, and only the font's event tells of it.
 */
#pragma once
// Font, label and symbol styles. Only the font raises Changed (from its
// eleven value setters, on its own interface and through IFont). The font's
// own Size and Name setters ignore a negative size and an empty name; through
// IFont any value is stored. Label and symbol hold their parts by reference.
#include "map/objects/LineFillBorder.h"

// Most interface setters forward to the public ones. For size and name it is the other way round:
// the guarded public setter checks and then calls the interface one. Keep each pair pointing in
// one direction, since two setters calling each other would never end.
class CFont : public IFont {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FA2-A11E-11D4-932D-00600895A623}");
    // The id that interfaceIds joins to those of IFont. COM clients find an interface by its id,
    // so the value has to stay as it is.
    static constexpr com::Guid IID = com::guid("{92855D5F-A863-4165-952F-8DB2C3CE2B1E}");
    static constexpr com::Guid EventIID = com::guid("{B5631076-E2FB-4E30-92AF-942E5E745F2A}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    // A new font set through the guarded setters: an empty name becomes
    // "Arial", a negative size 10.
    std::shared_ptr<CFont> Clone() const;
    void setBackColor(int32_t v);
    int32_t BackColor() const { return BackColor_; }
    void setTransparent(bool v);
    bool Transparent() const { return Transparent_; }
    void setStrikeThru(bool v);
    bool StrikeThru() const { return StrikeThru_; }
    void setUnderline(bool v);
    bool Underline() const { return Underline_; }
    void setItalic(bool v);
    bool Italic() const { return Italic_; }
    void setBold(bool v);
    bool Bold() const { return Bold_; }
    // A negative size is ignored: nothing stored, no event.
    void setSize(double v);
    double Size() const { return Size_; }
    void setColor(int32_t v);
    int32_t Color() const { return Color_; }
    // An empty name is ignored: nothing stored, no event.
    void setName(const QString& v);
    QString Name() const { return Name_; }
    void setAngleBaseLine(double v);
    double AngleBaseLine() const { return AngleBaseLine_; }
    void setAngleCharacters(double v);
    double AngleCharacters() const { return AngleCharacters_; }

protected:
    std::shared_ptr<IFont> IFont_Clone() override { return Clone(); }
    void IFont_setClone(const std::shared_ptr<IFont>&) override {}
    // Forwarding, rather than writing the field here, is what makes a change through IFont raise
    // Changed.
    void IFont_setBackColor(int32_t v) override { setBackColor(v); }
    int32_t IFont_BackColor() override { return BackColor_; }
    void IFont_setTransparent(bool v) override { setTransparent(v); }
    bool IFont_Transparent() override { return Transparent_; }
    void IFont_setStrikeThru(bool v) override { setStrikeThru(v); }
    bool IFont_StrikeThru() override { return StrikeThru_; }
    void IFont_setUnderline(bool v) override { setUnderline(v); }
    bool IFont_Underline() override { return Underline_; }
    void IFont_setItalic(bool v) override { setItalic(v); }
    bool IFont_Italic() override { return Italic_; }
    void IFont_setBold(bool v) override { setBold(v); }
    bool IFont_Bold() override { return Bold_; }
    // Stores without a check, so -5 set here is kept and returned by Size().
    void IFont_setSize(double v) override;
    double IFont_Size() override { return Size_; }
    void IFont_setColor(int32_t v) override { setColor(v); }
    int32_t IFont_Color() override { return Color_; }
    void IFont_setName(const QString& v) override;
    QString IFont_Name() override { return Name_; }
    void IFont_setAngleBaseLine(double v) override { setAngleBaseLine(v); }
    double IFont_AngleBaseLine() override { return AngleBaseLine_; }
    void IFont_setAngleCharacters(double v) override { setAngleCharacters(v); }
    double IFont_AngleCharacters() override { return AngleCharacters_; }

private:
    // These initialisers matter beyond new fonts: Clone starts from them, and a value its guarded
    // setters refuse stays at the one given here.
    QString Name_ = QStringLiteral("Arial");
    int32_t Color_ = 0;
    int32_t BackColor_ = 0;
    double Size_ = 10;
    double AngleCharacters_ = 0;
    double AngleBaseLine_ = 0;
    bool Bold_ = false;
    bool Italic_ = false;
    bool Underline_ = false;
    bool StrikeThru_ = false;
    bool Transparent_ = true;
};

class CLabel : public ILabel {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FB1-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{AA0C5660-58FD-4ABA-B02E-0B04790CD33B}");
    std::vector<com::Guid> interfaceIds() const override;

    // Creates a border and a font, so both getters return an object from the start.
    CLabel();

    // A new label with clones of the border and the font; 91 when either is
    // no object.
    std::shared_ptr<CLabel> Clone() const;
    void setTag(const QString& v) { Tag_ = v; }
    QString Tag() const { return Tag_; }
    // Stores the pointer, not a copy: two labels given one font both see a later change to it.
    // Null is accepted too, and Font() then returns null. Listeners attached to the previous font
    // are not moved to the new one.
    void setFont(const std::shared_ptr<CFont>& v) { Font_ = v; }
    std::shared_ptr<CFont> Font() const { return Font_; }
    void setBorder(const std::shared_ptr<CBorder>& v) { Border_ = v; }
    std::shared_ptr<CBorder> Border() const { return Border_; }
    void setStyle(mplLabelStyle v) { Style_ = v; }
    mplLabelStyle Style() const { return Style_; }
    void setSize(double v) { Size_ = v; }
    double Size() const { return Size_; }
    bool ScaleLabel() const { return ScaleLabel_; }
    void setScaleLabel(bool v) { ScaleLabel_ = v; }

protected:
    std::shared_ptr<ILabel> ILabel_Clone() override { return Clone(); }
    void ILabel_setClone(const std::shared_ptr<ILabel>&) override {}
    void ILabel_setTag(const QString& v) override { Tag_ = v; }
    QString ILabel_Tag() override { return Tag_; }
    // Font_ holds the concrete class, whose Clone the label calls, so the interface pointer has to
    // be converted to CFont and cannot simply be assigned.
    void ILabel_setFont(const std::shared_ptr<IFont>& v) override;
    // The shared pointer converts to the interface type but still refers to the label's own font,
    // so edits through it take effect in the label.
    std::shared_ptr<IFont> ILabel_Font() override { return Font_; }
    void ILabel_setBorder(const std::shared_ptr<IBorder>& v) override;
    std::shared_ptr<IBorder> ILabel_Border() override { return Border_; }
    void ILabel_setStyle(mplLabelStyle v) override { Style_ = v; }
    mplLabelStyle ILabel_Style() override { return Style_; }
    void ILabel_setSize(double v) override { Size_ = v; }
    double ILabel_Size() override { return Size_; }
    bool ILabel_ScaleLabel() override { return ScaleLabel_; }
    void ILabel_setScaleLabel(bool v) override { ScaleLabel_ = v; }

private:
    mplLabelStyle Style_ = mplLBNone;
    double Size_ = 0;
    bool ScaleLabel_ = false;
    std::shared_ptr<CBorder> Border_;
    std::shared_ptr<CFont> Font_;
    QString Tag_;
};

// Raises no event itself. Its font still does, so code watching a symbol's font has to attach to
// Font()->Changed, and attach again after setFont.
class CSymbol : public ISymbol {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FBD-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{0DC97D8D-8A8A-451C-8025-B78CF9028ECB}");
    std::vector<com::Guid> interfaceIds() const override;

    // Character 164 of "Wingdings" in a TrueType style, size 0.
    CSymbol();

    // A new symbol with clones of fill, font and line; 91 when a part is no
    // object. The picture record is copied; its handles are not owned.
    std::shared_ptr<CSymbol> Clone() const;
    void setTag(const QString& v) { Tag_ = v; }
    QString Tag() const { return Tag_; }
    // Copies the record by value, so later edits to the caller's record do not reach the symbol.
    // The handles in it still refer to the same resources, which must outlive their use here.
    void setPicture(const TPicture& v) { Picture_ = v; }
    TPicture Picture() const { return Picture_; }
    void setStyle(mplSymbolStyle v) { Style_ = v; }
    mplSymbolStyle Style() const { return Style_; }
    void setSize(double v) { Size_ = v; }
    double Size() const { return Size_; }
    // As in the label, line, fill and font are held by pointer, and a null pointer is kept without
    // complaint until Clone is called, which then fails.
    void setLine(const std::shared_ptr<CLine>& v) { Line_ = v; }
    std::shared_ptr<CLine> Line() const { return Line_; }
    void setFill(const std::shared_ptr<CFill>& v) { Fill_ = v; }
    std::shared_ptr<CFill> Fill() const { return Fill_; }
    void setCharacter(int32_t v) { Character_ = v; }
    int32_t Character() const { return Character_; }
    void setFont(const std::shared_ptr<CFont>& v) { Font_ = v; }
    std::shared_ptr<CFont> Font() const { return Font_; }

protected:
    std::shared_ptr<ISymbol> ISymbol_Clone() override { return Clone(); }
    void ISymbol_setClone(const std::shared_ptr<ISymbol>&) override {}
    void ISymbol_setTag(const QString& v) override { Tag_ = v; }
    QString ISymbol_Tag() override { return Tag_; }
    void ISymbol_setPicture(const TPicture& v) override { Picture_ = v; }
    TPicture ISymbol_Picture() override { return Picture_; }
    void ISymbol_setStyle(mplSymbolStyle v) override { Style_ = v; }
    mplSymbolStyle ISymbol_Style() override { return Style_; }
    void ISymbol_setSize(double v) override { Size_ = v; }
    double ISymbol_Size() override { return Size_; }
    void ISymbol_setLine(const std::shared_ptr<ILine>& v) override;
    std::shared_ptr<ILine> ISymbol_Line() override { return Line_; }
    void ISymbol_setFill(const std::shared_ptr<IFill>& v) override;
    std::shared_ptr<IFill> ISymbol_Fill() override { return Fill_; }
    void ISymbol_setCharacter(int32_t v) override { Character_ = v; }
    int32_t ISymbol_Character() override { return Character_; }
    void ISymbol_setFont(const std::shared_ptr<IFont>& v) override;
    std::shared_ptr<IFont> ISymbol_Font() override { return Font_; }

private:
    QString Tag_;
    double Size_ = 0;
    mplSymbolStyle Style_ = mplSTTrueType;
    // Independent of Font_ within this class: setFont leaves the number at 164.
    int32_t Character_ = 164;
    TPicture Picture_;
    std::shared_ptr<CFill> Fill_;
    std::shared_ptr<CLine> Line_;
    std::shared_ptr<CFont> Font_;
};
