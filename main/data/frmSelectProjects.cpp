/*
 * Shows a list of projects with a check box for each and keeps conflicting projects from being
 * chosen together. SetProjects builds the boxes, records in projectOf_ which project each box
 * stands for, and then ticks the active ones. A tick or untick runs SetShutOut, which disables or
 * frees the boxes of conflicting projects, with OutsideConflict watching for active projects that
 * are not in the list. The flags busy_ and arranging_ keep the window's own changes from starting
 * these steps again. Afterwards canceled_ tells how the window was left and Active() gives the
 * ticks.
 */
#include "main/data/frmSelectProjects.h"

#include "main/data/Records.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Text.h"

#include "forms/LastingSlot.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include <cmath>
#include <memory>

namespace {

// Rounds to the nearest whole twip; in the default rounding mode a half goes to the even side, so
// 2.5 becomes 2 and 3.5 becomes 4.
int32_t twips(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Sets a flag for its lifetime, whatever way the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring its former value, so two guards on one flag must not be
    // nested: the inner one would clear it too early.
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

frmSelectProjects::frmSelectProjects(Kind kind, QWidget* parent) : forms::Form(parent), kind_(kind)
{
    const bool group = kind == Kind::Group;
    setObjectName(group ? QStringLiteral("frmSelectFromGroup") : QStringLiteral("frmSelectFromPolygon"));
    setCaption(group ? QStringLiteral("Projectengroep") : QStringLiteral("Projecten in polygoon"));
    fraMain = new QGroupBox(QStringLiteral("  Selecteer uit onderstaande maatregelen  "), this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* box = new QCheckBox(QStringLiteral("&project code"), fraMain);
    box->setObjectName(QStringLiteral("chkProject_0"));
    // Box 0 is made here and never unloaded; SetProjects copies its font for the other boxes and
    // ArrangeControls measures the line height by it.
    chkProject.add(0, box);
    connectBox(0);
    if (group) {
        auto* label = new QLabel(QStringLiteral("/ project &name"), fraMain);
        label->setObjectName(QStringLiteral("lblProject_0"));
        // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
        label->installEventFilter(this);
        lblProject.add(0, label);
    }
    cmdCancel = new QPushButton(QStringLiteral("&Annuleer"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    forms::setWidth(cmdOK, 1215);
    forms::setHeight(cmdOK, 375);
    forms::setHeight(cmdCancel, 375);
    setCancelButton(cmdCancel);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    resize(forms::twipsToPixelsX(group ? 6540 : 8145), forms::twipsToPixelsY(3765));
}

// The handler captures the box number, not the project, so projectOf_ can be refilled without
// connecting again. The signal toggled also comes when code calls setChecked, which is why
// SetShutOut looks at busy_.
void frmSelectProjects::connectBox(int i)
{
    QCheckBox* box = chkProject(i);
    forms::on(box, &QCheckBox::toggled, QStringLiteral("chkProject_Click"), [this, i](bool ticked) { SetShutOut(i, ticked); });
}

bool frmSelectProjects::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i : lblProject.indices())
            if (lblProject(i) == watched) {
                lblProject_Click(i);
                return true;
            }
    }
    return forms::Form::eventFilter(watched, event);
}

// The number of codes decides the number of boxes. The other vectors may be shorter: a missing
// name becomes empty, a missing index -1 and a missing active flag false. The work takes two
// passes, because conflicts can only be applied once every box and its entry in projectOf_ exist.
void frmSelectProjects::SetProjects(const std::vector<QString>& codes, const std::vector<int32_t>& indexes,
                                    const std::vector<QString>& names, const std::vector<bool>& active)
{
    const size_t n = codes.size();
    {
        // Resetting the ticks below would otherwise run SetShutOut on a list that is half built.
        FlagGuard busy(busy_);
        const auto boxes = chkProject.indices();
        // Walks over a copy of the numbers, so that unloading boxes does not disturb the loop.
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
            if (*it == 0) continue;
            chkProject(*it)->hide();
            chkProject.Unload(*it);
            if (lblProject.exists(*it)) {
                lblProject(*it)->hide();
                lblProject.Unload(*it);
            }
        }
        projectOf_.clear();
        for (size_t e = 0; e < n; ++e) {
            const int i = static_cast<int>(e);
            if (!chkProject.exists(i)) {
                auto* box = new QCheckBox(fraMain);
                box->setObjectName(QStringLiteral("chkProject_%1").arg(i));
                box->setFont(chkProject(0)->font());
                chkProject.Load(i, box);
                connectBox(i);
            }
            QCheckBox* box = chkProject(i);
            const QString name = e < names.size() ? names[e] : QString();
            // A polygon list puts the code and at most 70 characters of the name in the box
            // itself; a group list shows the name in a separate label.
            box->setText(kind_ == Kind::Group ? codes[e] : codes[e] + QStringLiteral("  ") + name.left(70));
            projectOf_[i] = e < indexes.size() ? indexes[e] : -1;
            box->setVisible(true);
            box->setEnabled(true);
            box->setChecked(false);
            if (kind_ == Kind::Group) {
                if (!lblProject.exists(i)) {
                    auto* label = new QLabel(fraMain);
                    label->setObjectName(QStringLiteral("lblProject_%1").arg(i));
                    label->installEventFilter(this);
                    lblProject.Load(i, label);
                }
                lblProject(i)->setText(name);
                lblProject(i)->setVisible(true);
                lblProject(i)->setEnabled(true);
            }
        }
    }
    // The guard is gone here on purpose: ticking an active project runs SetShutOut, which disables
    // its rivals. If box 0 is active and conflicts with box 1, box 1 is disabled by that tick and
    // its own turn leaves it so.
    for (size_t e = 0; e < n; ++e) {
        const int i = static_cast<int>(e);
        if (e < active.size() && active[e])
            chkProject(i)->setChecked(true);
        else if (OutsideConflict(projectOf_[i]))
            chkProject(i)->setEnabled(false);
    }
    canceled_ = false;
    ArrangeControls();
}

// Follows the order of chkProject.indices() and reads the tick whether or not the box is enabled.
std::vector<bool> frmSelectProjects::Active() const
{
    std::vector<bool> out;
    for (int i : chkProject.indices()) out.push_back(chkProject(i)->isChecked());
    return out;
}

bool frmSelectProjects::listed(int32_t project) const
{
    for (const auto& [box, p] : projectOf_)
        if (p == project) return true;
    return false;
}

// True when project p conflicts with an active project that has no box here, a conflict the user
// cannot lift in this window. No conflict collection means no conflicts, and a lookup that fails
// is reported and then counts as no conflict.
bool frmSelectProjects::OutsideConflict(int32_t p)
{
    if (kind_ == Kind::Polygon && p < 0) return false;
    try {
        const auto& conflicts = gudtProjects(p).Conflicts;
        if (!conflicts) return false;
        // The collection counts from 1, so Count() itself is a valid position.
        for (int k = 1; k <= conflicts->Count(); ++k) {
            const int32_t j = conflicts->Item(k);
            if (!listed(j) && gudtProjects(j).State == kStateActive) return true;
        }
        return false;
    } catch (const vb::Error&) {
        forms::MsgBox(shell::TranslateStr(QStringLiteral("OutsideConflict: Er zit een fout in de database!")), forms::vbExclamation,
                      shell::programTitle());
        return false;
    }
}

// Applies the new state of box k to the boxes of the projects that conflict with it. Say box 0 is
// project 5, box 1 is project 8, and 5 has 8 among its conflicts. Ticking box 0 disables box 1;
// unticking it clears and enables box 1, unless 8 also conflicts with an active project outside
// the list.
void frmSelectProjects::SetShutOut(int k, bool ticked)
{
    if (busy_) return;
    const auto found = projectOf_.find(k);
    const int32_t p = found == projectOf_.end() ? -1 : found->second;
    if (kind_ == Kind::Polygon && p < 0) return;
    // The busy flag is cleared on every way out, Abort included.
    FlagGuard busy(busy_);
    std::shared_ptr<vb::Collection<int32_t>> conflicts;
    if (!shell::runReported(QStringLiteral("SetShutOut"), [&] { conflicts = gudtProjects(p).Conflicts; })) return;
    if (!conflicts) return;
    for (int c = 1; c <= conflicts->Count(); ++c) {
        const int32_t j = conflicts->Item(c);
        // The search goes on after a match, so a project listed under several boxes has them all
        // updated.
        for (const auto& entry : projectOf_) {
            // A named copy: lambdas cannot capture a structured binding
            // under clang before 16.
            const auto m = entry.first;
            if (m == k || entry.second != j) continue;
            const bool ok = shell::runReported(QStringLiteral("SetShutOut"), [&] {
                if (ticked) {
                    chkProject(m)->setEnabled(false);
                } else if (!OutsideConflict(j)) {
                    // busy_ is set, so this change does not call SetShutOut for box m in turn.
                    chkProject(m)->setChecked(false);
                    chkProject(m)->setEnabled(true);
                }
            });
            if (!ok) return;
        }
    }
}

void frmSelectProjects::lblProject_Click(int index)
{
    if (!chkProject.exists(index)) return;
    QCheckBox* box = chkProject(index);
    // A click on the name does what a click on the box would do: a disabled box stays as it is,
    // and a change runs SetShutOut through the toggled signal.
    if (box->isEnabled()) box->setChecked(!box->isChecked());
}

void frmSelectProjects::cmdOK_Click()
{
    canceled_ = false;
    Hide();
}

void frmSelectProjects::cmdCancel_Click()
{
    canceled_ = true;
    Hide();
}

// Closing through the title bar counts as Cancel; the window stays loaded.
void frmSelectProjects::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        cmdCancel_Click();
    }
}

void frmSelectProjects::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    // ArrangeControls may change the window's height itself, and the resize that follows must not
    // start it again.
    if (!arranging_) ArrangeControls();
}

// Sizes the frame by the number of boxes and the window by the frame. With a line height of 200
// twips and three boxes the frame is 200 * 1.5 * 3 + 450 = 1350 high and the buttons start at
// 1650. In a group the rows are 220 high and begin at 300, 586 and 872.
void frmSelectProjects::ArrangeControls()
{
    if (isMinimized()) return;
    FlagGuard arranging(arranging_);
    const bool group = kind_ == Kind::Group;
    const auto boxes = chkProject.indices();
    const double n = static_cast<double>(boxes.size());
    const double h = forms::pixelsToTwipsY(QFontMetrics(chkProject(0)->font()).height());
    const int32_t inner = forms::ScaleWidth(this);
    const int32_t frameWidth = inner - 300;
    const int32_t frameHeight = twips(h * 1.5 * n + 450);
    forms::Move(fraMain, 150, 150, frameWidth, frameHeight);
    const int32_t w = forms::Width(cmdOK);
    const int32_t top = frameHeight + 300;
    forms::Move(cmdOK, inner - w - 150, top, w, -1);
    forms::Move(cmdCancel, inner - 2 * w - 300, top, w, -1);
    // A group row gives a quarter to the code and three quarters to the name. With a frame of
    // 6240, q is 1485: the label starts at 1635 and ends at 6090, 150 from the frame's edge.
    const double q = (frameWidth - 300) / 4.0;
    const double r = group ? h * 1.1 : h;
    double t = 300;
    for (int i : boxes) {
        forms::Move(chkProject(i), 150, twips(t), twips(group ? q : 4 * q), twips(r));
        if (group && lblProject.exists(i)) forms::Move(lblProject(i), twips(q + 150), twips(t + 30), twips(3 * q), twips(r));
        t += r * 1.3;
    }
    const int32_t wanted = forms::Top(cmdOK) + forms::Height(cmdOK) + 525;
    if (forms::Height(this) != wanted) forms::setHeight(this, wanted);
}

namespace {
template <class W>
W& windowOf()
{
    auto& window = forms::lastingSlot<std::unique_ptr<W>>();
    if (!window) {
        window = std::make_unique<W>();
        // qAddPostRoutine takes a plain function pointer, so the lambda cannot capture the window
        // and fetches its slot again by type.
        qAddPostRoutine([] { forms::lastingSlot<std::unique_ptr<W>>().reset(); });
    }
    return *window;
}
} // namespace

frmSelectFromGroup& SelectFromGroupWindow() { return windowOf<frmSelectFromGroup>(); }
frmSelectFromPolygon& SelectFromPolygonWindow() { return windowOf<frmSelectFromPolygon>(); }
