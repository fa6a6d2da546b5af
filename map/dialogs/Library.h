#pragma once
// What the dialog library (ovnMDlg) says of itself: its application object
// (title, version, path), whose title captions a file-not-found box opened
// without a caption, and the registration of its two creatable classes,
// CCommonMapDialogs and CCommonProgressDialog.
#include "map/contracts/AppObject.h"

namespace ovnMDlg {

const ApplicationObject& App();
// The library's title ("ovnMDlg").
QString Title();
void registerClasses();

} // namespace ovnMDlg
