#pragma once
// Coordinates: the property page showing where a map or a layer lies: its
// file, its full extent, for a map its coordinate unit (UnitMeter, the one
// value edited here), and for a layer with rows and columns its dimensions.
// The extent of an image layer is edited by the host, asked through
// EditExtent.
#include "map/controls/PropertyControl.h"

#include "forms/ControlArray.h"
#include "vb/Event.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

class CMap;
class ILayer;
class IRowColDim;

namespace ovnmctrl {

class Coordinates : public PropertyControl {
public:
    explicit Coordinates(QWidget* parent = nullptr);
    ~Coordinates() override;

    void RefreshContents() override;

    // The host may change the layer's extent (its georeference dialog) and
    // answers Changed True when it did.
    vb::Event<std::shared_ptr<ILayer>&, bool&> EditExtent;

    // Constituent controls, by their old names.
    forms::ControlArray<QLabel> lblHlp{QStringLiteral("lblHlp")};
    QLabel* lblFileName;
    forms::ControlArray<QFrame> Frame{QStringLiteral("Frame")};
    forms::ControlArray<QLineEdit> txtCoord{QStringLiteral("txtCoord")};
    forms::ControlArray<QPushButton> cmdEdit{QStringLiteral("cmdEdit")};
    forms::ControlArray<QLabel> lblScale{QStringLiteral("lblScale")};
    QLineEdit* txtScale;
    forms::ControlArray<QLineEdit> txtGrid{QStringLiteral("txtGrid")};
    // The three etched separators: sepLine(1) with (2), (4) with (3), (5)
    // with (6), each pair one line here, named by its first index.
    forms::ControlArray<QFrame> sepLine{QStringLiteral("sepLine")};
    QLabel* lblNone;

    void cmdEdit_Click(int index);
    // Leaving the unit size: a text that reads two ways is refused, and the
    // map takes back the unit it had when the box got the focus.
    void txtScale_LostFocus();

protected:
    void UserControl_Resize() override;

private:
    void FillFromClient();

    std::shared_ptr<CMap> map_;
    std::shared_ptr<ILayer> layer_;
    std::shared_ptr<IRowColDim> dimensions_;
    double unitAtFocus_ = 0;
};

} // namespace ovnmctrl
