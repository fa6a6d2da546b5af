#pragma once
// SelectAllText: selects the whole text of a text box (or of an editable
// combo box), as the boxes of the map dialogs, the property controls and the
// legend library's property pages do when they get the focus. It is one
// source that the libraries using it compile in.
class QWidget;

namespace ovnmctrl {

// Selection start 0, length the text's length; a box that cannot take a
// selection (or none) is left as it is, without an error.
void SelectAllText(QWidget* field);

} // namespace ovnmctrl
