#pragma once
// The value objects a legend item is built from: CLineStyle and CFillStyle
// (the pen and the brush of a symbol), CHyperlink (a text with font and
// colours that can act as a link: item titles and subtitles, class labels,
// the control's header), CSymbol (the small picture before a title or a
// class label), CClass (one class row: a symbol and a label) and CClasses
// (an item's classes with the margin between their rows).
//
// Every let stores the value and raises Changed with the property's name,
// without comparing it with the old value. An object passes the changes of
// its parts on with the part's name in front ("Font.", "Fill.", "Line.",
// "Label.", "Symbol."), so a new fill colour of a class symbol arrives at
// the class as "Symbol.Fill.Color". Sets of parts replace the part and
// listen to the new one; they raise nothing.
//
// Objects are held in std::shared_ptr (make them with std::make_shared):
// a class reaches its collection through a weak link that reads as nothing
// once the collection has gone; TagStObject is weak too.
#include "map/legend/LegendLib.h"

#include "com/Object.h"
#include "forms/StdFont.h"
#include "vb/Collection.h"
#include "vb/Event.h"
#include "vb/Variant.h"

#include <QFont>
#include <QImage>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace forms {
class PropertyBag;
}

namespace ovnlgnd {

using PicturePtr = std::shared_ptr<QImage>;
using ChangedEvent = vb::Event<const QString&>;

// A part an object listens to: the part (held) and the connection to its
// Changed, cut when the part is replaced or the holder ends.
template <class T>
class Listened {
public:
    Listened() = default;
    Listened(const Listened&) = delete;
    Listened& operator=(const Listened&) = delete;
    ~Listened() { cut(); }

    void set(std::shared_ptr<T> part, std::function<void(const QString&)> onChanged)
    {
        cut();
        part_ = std::move(part);
        if (part_) id_ = part_->Changed.connect(std::move(onChanged));
    }
    const std::shared_ptr<T>& get() const { return part_; }
    T* operator->() const { return part_.get(); }
    explicit operator bool() const { return static_cast<bool>(part_); }

private:
    void cut()
    {
        if (part_ && id_) part_->Changed.disconnect(id_);
        id_ = 0;
    }
    std::shared_ptr<T> part_;
    std::size_t id_ = 0;
};

class CLineStyle : public virtual com::Object {
public:
    std::vector<com::Guid> interfaceIds() const override;

    int32_t Width() const { return width_; }
    void setWidth(int32_t width);
    int32_t Style() const { return style_; }
    void setStyle(int32_t style);
    int32_t Color() const { return color_; }
    void setColor(int32_t color);

    ChangedEvent Changed;

private:
    int32_t color_ = alClrBlack;
    int32_t width_ = 0;
    int32_t style_ = alLineSolid;
};

class CFillStyle : public virtual com::Object {
public:
    std::vector<com::Guid> interfaceIds() const override;

    int32_t Style() const { return style_; }
    void setStyle(int32_t style);
    int32_t Color() const { return color_; }
    void setColor(int32_t color);

    ChangedEvent Changed;

private:
    int32_t color_ = alClrYellow;
    int32_t style_ = alFillSolid;
};

// A text that can act as a hyperlink. Its properties are also Qt
// properties, so that a property page reads and writes them by name.
class CHyperlink : public QObject, public virtual com::Object {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(int HoverColor READ HoverColor WRITE setHoverColor)
    Q_PROPERTY(int VisitedColor READ VisitedColor WRITE setVisitedColor)
    Q_PROPERTY(bool IsHyperLink READ IsHyperLink WRITE setIsHyperLink)
    Q_PROPERTY(bool IsVisited READ IsVisited WRITE setIsVisited)

public:
    CHyperlink();
    std::vector<com::Guid> interfaceIds() const override;

    QString Text() const { return text_; }
    void setText(const QString& text);
    const forms::StdFontPtr& Font() const { return font_.get(); }
    void setFont(forms::StdFontPtr font);
    int32_t Color() const { return color_; }
    void setColor(int32_t color);
    int32_t HoverColor() const { return hoverColor_; }
    void setHoverColor(int32_t color);
    int32_t VisitedColor() const { return visitedColor_; }
    void setVisitedColor(int32_t color);
    bool IsHyperLink() const { return isHyperLink_; }
    void setIsHyperLink(bool on);
    bool IsVisited() const { return isVisited_; }
    void setIsVisited(bool on);

    // The seven values under prefix + name ("Color", "Font", "HoverColor",
    // "IsHyperLink", "IsVisited", "Text", "VisitedColor"), each with its
    // default (the font's being the one passed in). Reading stores the
    // values without raising Changed; writing leaves values equal to their
    // defaults out of the bag.
    void ReadFromBag(const forms::PropertyBag& bag, const QString& prefix, const QFont& defaultFont);
    void WriteToBag(forms::PropertyBag& bag, const QString& prefix, const QFont& defaultFont) const;

    ChangedEvent Changed;

private:
    QString text_;
    int32_t color_ = kButtonText;
    int32_t hoverColor_ = 0xFF0000;
    int32_t visitedColor_ = 0x800080;
    bool isHyperLink_ = false;
    bool isVisited_ = false;
    Listened<forms::StdFont> font_;
};

class CSymbol : public virtual com::Object {
public:
    CSymbol();
    std::vector<com::Guid> interfaceIds() const override;

    int32_t Size() const { return size_; }
    void setSize(int32_t size);
    double Orientation() const { return orientation_; }
    void setOrientation(double degrees);
    int32_t Character() const { return character_; }
    void setCharacter(int32_t code);
    const forms::StdFontPtr& Font() const { return font_.get(); }
    void setFont(forms::StdFontPtr font);
    const std::shared_ptr<CLineStyle>& Line() const { return line_.get(); }
    void setLine(std::shared_ptr<CLineStyle> line);
    const std::shared_ptr<CFillStyle>& Fill() const { return fill_.get(); }
    void setFill(std::shared_ptr<CFillStyle> fill);
    int32_t Style() const { return style_; }
    void setStyle(int32_t style);
    // Stored by reference; raises nothing.
    const PicturePtr& Picture() const { return picture_; }
    void setPicture(PicturePtr picture) { picture_ = std::move(picture); }

    ChangedEvent Changed;

private:
    int32_t style_ = alSymbolRectangle;
    int32_t character_ = 0;
    int32_t size_ = 0;
    double orientation_ = 0;
    PicturePtr picture_;
    Listened<forms::StdFont> font_;
    Listened<CFillStyle> fill_;
    Listened<CLineStyle> line_;
};

class CClasses;

// The host's tags of an item or a class: a free text, an object it holds,
// and one it only points to (which reads as nothing once it has gone).
class HostTags {
public:
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    const com::ObjectPtr& TagObject() const { return tagObject_; }
    void setTagObject(com::ObjectPtr object) { tagObject_ = std::move(object); }
    // Not held: reads as nothing once the object has gone.
    com::ObjectPtr TagStObject() const { return tagStObject_.lock(); }
    void setTagStObject(const com::ObjectPtr& object) { tagStObject_ = object; }

private:
    QString tag_;
    std::weak_ptr<com::Object> tagStObject_;
    com::ObjectPtr tagObject_;
};

class CClass : public virtual com::Object, public HostTags {
public:
    CClass();
    std::vector<com::Guid> interfaceIds() const override;

    const std::shared_ptr<CSymbol>& Symbol() const { return symbol_.get(); }
    void setSymbol(std::shared_ptr<CSymbol> symbol);
    const std::shared_ptr<CHyperlink>& Label() const { return label_.get(); }
    // Copies only the text of the given link into the class's own label;
    // 91 when there is no link.
    void setLabel(const std::shared_ptr<CHyperlink>& label);
    QString Key() const { return key_; }
    // Stores the key while the current one is empty, else fails with
    // alErrorKeySetOnce. In a collection the class is then found by it; a
    // key another class of the collection holds fails with 457.
    void setKey(const QString& key);

    // Used by the legend control.
    void SetParent(std::weak_ptr<CClasses> parent) { parent_ = std::move(parent); }
    std::shared_ptr<CClasses> Parent() const { return parent_.lock(); }
    // Area 1 the row's symbol, 2 its label; other codes are ignored (set)
    // or all zero (get).
    void SetArea(int32_t area, const Rect& rect);
    Rect GetArea(int32_t area) const;
    // 2 when the point lies in the label area, else 1 in the symbol area,
    // else 0 (edges inside).
    int32_t HitTest(int32_t x, int32_t y) const;

    ChangedEvent Changed;

private:
    void relay(const QString& name);

    QString key_;
    std::array<Rect, 2> areas_{};
    std::weak_ptr<CClasses> parent_;
    Listened<CSymbol> symbol_;
    Listened<CHyperlink> label_;
};

class CClasses : public virtual com::Object, public std::enable_shared_from_this<CClasses> {
public:
    std::vector<com::Guid> interfaceIds() const override;

    int32_t VMargin() const { return vMargin_; }
    // -1 (rows joined) and above; below -1 fails with alErrorVMargin.
    void setVMargin(int32_t margin);
    // Appends a class with that label text (blanks count as text; an empty
    // text fails with alErrorNoLabelText) under the key when it is not empty
    // (457 for a key in use).
    std::shared_ptr<CClass> Add(const QString& labelText, const QString& sKey = {});
    // By position from 1 (9 outside) or by key (5 when absent).
    std::shared_ptr<CClass> Item(const vb::Variant& indexOrKey) const;
    int32_t Count() const { return collection_.Count(); }
    void Remove(const vb::Variant& indexOrKey);
    void Clear() { collection_.Clear(); }
    auto begin() const { return collection_.begin(); }
    auto end() const { return collection_.end(); }

    // Raises Changed with the name (the classes pass their changes on).
    void RelayChanged(const QString& name) { Changed(name); }
    // Keys a class that got its key after it was added (457 for a key in use).
    void rekey(const CClass& member, const QString& key);

    ChangedEvent Changed;

private:
    int32_t vMargin_ = 1;
    vb::Collection<std::shared_ptr<CClass>> collection_;
};

// The position (1-based) of an object in a keyed collection of shared
// pointers; 0 when it is not there.
template <class T>
int positionIn(const vb::Collection<std::shared_ptr<T>>& collection, const T* member)
{
    int i = 0;
    for (const auto& m : collection) {
        ++i;
        if (m.get() == member) return i;
    }
    return 0;
}

// Re-inserts the member at its place under a new key (457 when another
// member holds it; the collection is unchanged then).
template <class T>
void rekeyIn(vb::Collection<std::shared_ptr<T>>& collection, const T* member, const QString& key)
{
    if (key.isEmpty()) return;
    const int at = positionIn(collection, member);
    if (at == 0) return;
    const int holder = collection.IndexOf(key);
    if (holder == at) return;
    if (holder != 0) vb::raise(vb::err::KeyAlreadyAssociated);
    auto held = collection.Item(at);
    collection.Remove(at);
    if (at <= collection.Count()) collection.AddBefore(held, key, at);
    else collection.Add(held, key);
}

// Item(vKey) of a keyed collection: a text is a key, anything else a position.
template <class T>
std::shared_ptr<T> itemOf(const vb::Collection<std::shared_ptr<T>>& collection, const vb::Variant& indexOrKey)
{
    if (indexOrKey.isString()) return collection.Item(indexOrKey.toString());
    return collection.Item(static_cast<int>(indexOrKey.toLong()));
}

template <class T>
void removeFrom(vb::Collection<std::shared_ptr<T>>& collection, const vb::Variant& indexOrKey)
{
    if (indexOrKey.isString()) collection.Remove(indexOrKey.toString());
    else collection.Remove(static_cast<int>(indexOrKey.toLong()));
}

} // namespace ovnlgnd
