#include "map/controls/SelectAllText.h"

#include <QComboBox>
#include <QLineEdit>

namespace ovnmctrl {

void SelectAllText(QWidget* field)
{
    try {
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    } catch (...) {
        // A box that cannot take a selection keeps what it had.
    }
}

} // namespace ovnmctrl
