/*
 * Keeps font settings as plain values and converts them from and to QFont. Each setter stores its
 * value before raising Changed, so a listener reading the font sees the new state. The event is
 * raised even when the value is the same as before.
 */
#include "forms/StdFont.h"

#include "forms/Application.h"
#include "vb/Error.h"

#include <cmath>

namespace forms {

StdFont::StdFont() : StdFont(applicationFont()) {}

// A QFont sized in pixels reports a point size of -1, and 8 points are then used.
StdFont::StdFont(const QFont& font)
    : name_(font.family()),
      size_(font.pointSizeF() > 0 ? font.pointSizeF() : 8),
      bold_(font.bold()),
      italic_(font.italic()),
      underline_(font.underline()),
      strikethrough_(font.strikeOut())
{
}

void StdFont::setName(const QString& name)
{
    name_ = name;
    Changed(QStringLiteral("Name"));
}

void StdFont::setSize(double points)
{
    // The finite test is needed because NaN <= 0 is false and infinity is above 0.
    if (!std::isfinite(points) || points <= 0) vb::raise(vb::err::InvalidPropertyValue);
    size_ = points;
    Changed(QStringLiteral("Size"));
}

void StdFont::setBold(bool on)
{
    bold_ = on;
    Changed(QStringLiteral("Bold"));
}

void StdFont::setItalic(bool on)
{
    italic_ = on;
    Changed(QStringLiteral("Italic"));
}

void StdFont::setUnderline(bool on)
{
    underline_ = on;
    Changed(QStringLiteral("Underline"));
}

void StdFont::setStrikethrough(bool on)
{
    strikethrough_ = on;
    Changed(QStringLiteral("Strikethrough"));
}

std::shared_ptr<StdFont> StdFont::Clone() const
{
    auto copy = std::make_shared<StdFont>(*this);
    copy->Changed.disconnectAll();
    return copy;
}

QFont StdFont::toQFont() const
{
    QFont f(name_);
    f.setPointSizeF(size_);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    f.setStrikeOut(strikethrough_);
    return f;
}

bool StdFont::sameAs(const StdFont& o) const
{
    // Sizes are compared exactly, and listeners play no part.
    return name_ == o.name_ && size_ == o.size_ && bold_ == o.bold_ && italic_ == o.italic_
        && underline_ == o.underline_ && strikethrough_ == o.strikethrough_;
}

} // namespace forms
