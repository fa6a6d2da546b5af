#pragma once
// The standard font object of controls: a name, a size in points and four
// styles, with a change notification that names the property that changed
// ("Name", "Size", "Bold", "Italic", "Underline", "Strikethrough"). Objects
// that show text keep one and listen to it; a copy (Clone) is independent
// and has no listeners.
#include "vb/Event.h"

#include <QFont>
#include <QString>

#include <memory>

namespace forms {

class StdFont {
public:
    // The application font's family and size.
    StdFont();
    explicit StdFont(const QFont& font);

    QString Name() const { return name_; }
    // Stored as given (an empty name too); raises Changed("Name").
    void setName(const QString& name);
    double Size() const { return size_; }
    // Points; a size that is not above 0 (or not finite) raises 380.
    void setSize(double points);
    bool Bold() const { return bold_; }
    void setBold(bool on);
    bool Italic() const { return italic_; }
    void setItalic(bool on);
    bool Underline() const { return underline_; }
    void setUnderline(bool on);
    bool Strikethrough() const { return strikethrough_; }
    void setStrikethrough(bool on);

    std::shared_ptr<StdFont> Clone() const;
    // The font as Qt draws it (the size in points).
    QFont toQFont() const;
    bool sameAs(const StdFont& other) const;

    vb::Event<const QString&> Changed;

private:
    QString name_;
    double size_ = 8;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
};

using StdFontPtr = std::shared_ptr<StdFont>;

} // namespace forms
