#pragma once
// The splitter's property page: its spaces, bar width and minimum heights
// typed as numbers and written to the first selected splitter when the
// host applies the page. The colour and the reserved bands are shown but
// not editable here.
#include "forms/ControlArray.h"
#include "forms/PropertyPage.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace ovnlgnd {

class ColorSwatch;

class Splitter : public forms::PropertyPage {
public:
    explicit Splitter(QWidget* parent = nullptr);

    QGroupBox* fraBar;
    QGroupBox* fraHeight;
    QGroupBox* fraSpace;
    forms::ControlArray<QLabel> lblHlp{QStringLiteral("lblHlp")};
    forms::ControlArray<QLineEdit> txtValue{QStringLiteral("txtValue")};
    QLabel* lblColor;
    ColorSwatch* picColor;

    // What a box holds when it loses the focus: its leading number rounded
    // to a whole 16-bit number (halves to even, clamped), 0 for a negative
    // number or none.
    static QString normalisedValue(const QString& text);
    // The box lost the focus.
    void txtValue_LostFocus(int index);

protected:
    void PropertyPage_SelectionChanged() override;
    void PropertyPage_ApplyChanges() override;
};

} // namespace ovnlgnd
