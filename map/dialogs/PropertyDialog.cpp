/*
 * Carries out the protocol shared by the property page dialogs: it builds the tabs and buttons,
 * passes the client, dirty flag and language to the pages, and runs OK, Apply and Cancel through
 * the pages first and the host's call-back second. Derived dialogs add their pages before the
 * client is registered, because each hand-over walks the page list as it stands at that moment.
 * Requests raised by pages go to the shared handlers with the dialog's current language. The
 * functions at the end keep a window's position in the settings store, in twips.
 */
#include "map/dialogs/PropertyDialog.h"

#include "map/dialogs/Handlers.h"

#include "map/controls/Coordinates.h"
#include "map/controls/DataProperties.h"
#include "map/controls/Properties.h"
#include "map/controls/PropertyControl.h"
#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/AppSettings.h"
#include "forms/ControlEvents.h"
#include "forms/Application.h"
#include "forms/Screen.h"
#include "forms/UserControl.h"
#include "language/KVTlng.h"
#include "map/contracts/Contracts.h"
#include "vb/Conversion.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ovnmdlg {

PropertyDialog::PropertyDialog(const QString& name, QWidget* parent) : DialogWindow(name, parent) {}

PropertyDialog::~PropertyDialog() { forgetLinks(); }

void PropertyDialog::makeTabControl(int32_t left, int32_t top, int32_t width, int32_t height)
{
    ssTab = new QTabWidget(this);
    ssTab->setObjectName(QStringLiteral("ssTab"));
    forms::Move(ssTab, left, top, width, height);
}

QWidget* PropertyDialog::newTab(const QString& caption)
{
    auto* tab = new QWidget;
    ssTab->addTab(tab, caption);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(2, 2, 2, 2);
    return tab;
}

// Expects the page's parent to be a tab from newTab, whose layout takes the page in. The place in
// pages_ fixes the order in which the buttons later call the pages.
void PropertyDialog::adoptPage(ovnmctrl::PropertyControl* page, const QString& name)
{
    page->setObjectName(name);
    // A page the window was designed with: read from the window's design
    // at run time, "Enabled" at its default.
    page->startFrom(forms::PropertyBag{});
    page->parentWidget()->layout()->addWidget(page);
    pages_.push_back(page);
}

void PropertyDialog::makeButtons(int32_t helpLeft, int32_t okLeft, int32_t cancelLeft, int32_t applyLeft, int32_t top)
{
    constexpr int32_t kWidth = 1275, kHeight = 375;
    cmdHelp = ovnmctrl::ui::button(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    forms::Move(cmdHelp, helpLeft, top, kWidth, kHeight);
    makeOkCancel(okLeft, cancelLeft, top, kWidth, kHeight);
    cmdApply = ovnmctrl::ui::button(this, QStringLiteral("cmdApply"), QStringLiteral("&Apply"));
    forms::Move(cmdApply, applyLeft, top, kWidth, kHeight);
    forms::on(cmdHelp, &QPushButton::clicked, QStringLiteral("cmdHelp_Click"), [this] { cmdHelp_Click(); });
    forms::on(cmdApply, &QPushButton::clicked, QStringLiteral("cmdApply_Click"), [this] { cmdApply_Click(); });
}

void PropertyDialog::RegisterCallBack(const std::shared_ptr<IDialogCallBack>& callBack)
{
    if (!callBack) {
        callBack_.reset();
        return;
    }
    // Held before Store runs, so a call-back that asks the dialog for CallBack() while taking its
    // snapshot already finds itself.
    callBack_ = callBack;
    callBack->Store();
}

void PropertyDialog::RegisterClient(const com::ObjectPtr& client, const QString& registryKey)
{
    // Set before the window loads, so that load code can already read the key, for instance to
    // restore a position.
    registryKey_ = registryKey;
    ensureLoaded();
    for (ovnmctrl::PropertyControl* page : pages_) page->setClient(client);
}

bool PropertyDialog::IsDirty() const
{
    return std::any_of(pages_.begin(), pages_.end(), [](const ovnmctrl::PropertyControl* p) { return p->IsDirty(); });
}

void PropertyDialog::setIsDirty(bool dirty)
{
    ensureLoaded();
    for (ovnmctrl::PropertyControl* page : pages_) page->setIsDirty(dirty);
}

void PropertyDialog::RefreshContents()
{
    ensureLoaded();
    for (ovnmctrl::PropertyControl* page : pages_) page->RefreshContents();
}

void PropertyDialog::ensureLoaded()
{
    if (!IsLoaded()) Load();
}

void PropertyDialog::giveLanguageToPages()
{
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) (*it)->setLanguage(Language());
}

void PropertyDialog::translateTabs()
{
    if (!translating()) return;
    // Starts at 1, so the first tab's caption is not translated here. Each tab is made current
    // before its caption changes, and the first one is put back in front at the end.
    for (int i = 1; i < ssTab->count(); ++i) {
        ssTab->setCurrentIndex(i);
        ssTab->setTabText(i, translated(ssTab->tabText(i)));
    }
    ssTab->setCurrentIndex(0);
}

// Each call is a step of its own, so a dialog that overrides buttonStep can decide what a failure
// does to the remaining steps. With the default step an exception leaves at once, and neither the
// later pages nor the call-back run.
void PropertyDialog::runButton(const std::function<void(ovnmctrl::PropertyControl&)>& pageMember,
                               const std::function<void(IDialogCallBack&, bool)>& callBackMember)
{
    for (ovnmctrl::PropertyControl* page : pages_) buttonStep([&] { pageMember(*page); });
    // The shared pointer keeps the call-back alive until its member returns, even if the host lets
    // go of it meanwhile.
    if (const auto callBack = CallBack()) {
        // Stays false when an overriding buttonStep swallows a failure of IsDirty; the call-back
        // is then still told "not changed".
        bool changed = false;
        buttonStep([&] { changed = IsDirty(); });
        buttonStep([&] { callBackMember(*callBack, changed); });
    }
}

QWidget* PropertyDialog::typedBox() const
{
    QWidget* box = focusWidget();
    // A focused button means there is no typed value to finish. The ancestor test below likewise
    // rules out boxes that belong to the dialog itself and not to a page.
    if (!box || qobject_cast<QAbstractButton*>(box)) return nullptr;
    if (std::none_of(pages_.begin(), pages_.end(), [box](const ovnmctrl::PropertyControl* p) { return p->isAncestorOf(box); }))
        return nullptr;
    return box;
}

bool PropertyDialog::leaveTypedBox(QWidget* box)
{
    if (!box) return true;
    // The lost-focus run returns no verdict, so a refusal shows as a change in the shared counter:
    // 3 before and 4 after means this box refused its entry, and the caller has to stop.
    const int refused = ovnmctrl::twoWayRefusals();
    forms::runLostFocus(box);
    return ovnmctrl::twoWayRefusals() == refused;
}

void PropertyDialog::cmdOK_Click()
{
    // Comes before any page is called, so that the pages work with the finished value; a refusal
    // leaves the window open and canceled_ untouched.
    if (!leaveTypedBox(typedBox())) return;
    const forms::BusyPointer busy;
    runButton([](ovnmctrl::PropertyControl& p) { p.DoOK(); }, [](IDialogCallBack& c, bool changed) { c.DoOK(changed); });
    // Set before Hide, because the host reads Canceled once the window is hidden. If a page fails
    // under the default step, neither line is reached and the window stays open.
    canceled_ = false;
    buttonStep([&] { Hide(); });
}

void PropertyDialog::cmdApply_Click()
{
    // A guarded pointer, since applying may destroy the box; it then reads as null and the focus
    // step at the end is skipped.
    const QPointer<QWidget> box = typedBox();
    if (!leaveTypedBox(box)) return;
    {
        const forms::BusyPointer busy;
        // Read before the pages and the call-back run, because the weak link may be empty
        // afterwards.
        const bool hadCallBack = CallBack() != nullptr;
        runButton([](ovnmctrl::PropertyControl& p) { p.DoApply(); },
                  [](IDialogCallBack& c, bool changed) { c.DoApply(changed); });
        if (clearsDirtyOnApply(hadCallBack)) buttonStep([&] { setIsDirty(false); });
    }
    // A click leaves the box and the user enters it again; a key leaves the
    // focus where it was, so the box is entered again here. Either way the
    // box then starts from the values just applied: a refused entry puts
    // back the value in effect, and typing the value from before counts as
    // a change.
    if (box && focusWidget() == box) forms::runGotFocus(box);
}

// Does not leave the typed box first, unlike OK and Apply, so an entry that would be refused
// cannot keep the window from closing.
void PropertyDialog::cmdCancel_Click()
{
    runButton([](ovnmctrl::PropertyControl& p) { p.DoCancel(); },
              [](IDialogCallBack& c, bool changed) { c.DoCancel(changed); });
    canceled_ = true;
    buttonStep([&] { Hide(); });
}

void PropertyDialog::cmdHelp_Click() { ShowHelp(this, LibraryHelpFile(), HelpContext()); }

void PropertyDialog::relayDataEvents(ovnmctrl::DataProperties& page)
{
    page.OpenDataFile.connect([this](QString& fileName, bool& cancel) { BrowseDataFile(this, Language(), fileName, cancel); });
    // The handler returns True unless it failed, so the page sees a cancel just for a failure, not
    // when the user pressed Cancel in the colour window.
    page.ShowManageColors.connect([this](bool& cancel) { cancel = !EditColorSchemes(Language(), this); });
    page.ShowDataOptions.connect([this](const std::shared_ptr<IDataSet>& dataSet, bool& isDirty) {
        // The result is dropped in the data settings relays because the handler reports the same
        // state through isDirty.
        EditDataOptions(dataSet->Properties(), isDirty, Language());
    });
    page.ShowDataStyle.connect([](const std::shared_ptr<IDataSet>& dataSet) { EditDataStyle(dataSet); });
    page.ShowDataClassify.connect([this](const std::shared_ptr<IDataSet>& dataSet, bool& isDirty) {
        EditDataClassify(dataSet->Properties(), dataSet->MinValue(), dataSet->MaxValue(), dataSet->Flags(), isDirty,
                         Language());
    });
    page.ShowDataShade.connect([this](const std::shared_ptr<IDataShade>& shade, bool& isDirty) {
        EditDataShade(shade, isDirty, Language());
    });
    page.ShowDataIsoline.connect([this](const std::shared_ptr<IDataIsoline>& isoline, bool& isDirty) {
        EditDataIsoline(isoline, isDirty, Language());
    });
}

void PropertyDialog::relayExtentRequest(ovnmctrl::Coordinates& page)
{
    page.EditExtent.connect([this](std::shared_ptr<ILayer>& layer, bool& changed) {
        changed = EditLayerExtent(layer, 0, QString(), Language(), this);
    });
}

void PropertyDialog::relaySymbolRequest(ovnmctrl::Properties& page)
{
    // The four values travel by reference straight into the handler, which alone decides whether
    // to change them; its success flag is not passed on to the page.
    page.TrueTypeSelection.connect([this](QString& fontName, int32_t& character, double& rotation, bool& changed) {
        EditTrueTypeCharacter(fontName, character, rotation, changed, Language(), QString(), this);
    });
}

// Runs at unload and again from the destructor; the second run finds nothing left to release.
void PropertyDialog::forgetLinks()
{
    callBack_.reset();
    forgetLanguage();
}

void PropertyDialog::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLinks();
}

void PropertyDialog::showEvent(QShowEvent* event)
{
    // Laid out before the base class handles the show event, so the buttons are in their final
    // places first. An unloaded window is skipped.
    if (IsLoaded()) forms::runGuarded(Name() + QStringLiteral("_Resize"), [this] { layoutForDisplay(); });
    DialogWindow::showEvent(event);
}

// ---- positions in the settings store ------------------------------------------

int32_t settingTwips(const QString& registryKey, const QString& section, const QString& key, int32_t defaultValue)
{
    // A missing entry comes back as the default's own text and takes the same path as a stored
    // one.
    const QString text = forms::GetSetting(registryKey, section, key, QString::number(defaultValue));
    // Whatever the store holds, the window gets a place: the leading number,
    // kept within 32 bits.
    const double value = vb::Val(text);
    // Has to precede the clamp, which would pass a not-a-number value straight through to the
    // conversion.
    if (!std::isfinite(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // A stored 9999999999 becomes 2147483647 instead of overflowing the conversion.
    return vb::CLng(std::clamp(value, lo, hi));
}

void restorePosition(QWidget& window, const QString& registryKey, const QString& section, int32_t defaultLeft,
                     int32_t defaultTop)
{
    // Without a key the window keeps the place it already has, and the defaults are not applied
    // either.
    if (registryKey.isEmpty()) return;
    forms::setLeft(&window, settingTwips(registryKey, section, QStringLiteral("Left"), defaultLeft));
    forms::setTop(&window, settingTwips(registryKey, section, QStringLiteral("Top"), defaultTop));
}

// Writes the same two keys, in the same unit, that restorePosition reads, so both have to be
// called with the same registry key and section.
void savePosition(const QWidget& window, const QString& registryKey, const QString& section)
{
    if (registryKey.isEmpty()) return;
    forms::SaveSetting(registryKey, section, QStringLiteral("Left"), vb::CStr(forms::Left(&window)));
    forms::SaveSetting(registryKey, section, QStringLiteral("Top"), vb::CStr(forms::Top(&window)));
}

} // namespace ovnmdlg
