/*
 * Checks typed input, passes over or reports errors, and draws the focus mark of colour boxes for
 * the property pages. isPointNumberText decides whether a text is a plain number with a point;
 * readNumber, readsTwoWays and isPageNumber weigh that against the locale's reading. Failures go
 * either through passOverErrors, which skipOnError calls without a handler, or through fillStep,
 * which asks the user. The custom colours and the count of refused numbers are kept for the life
 * of the program, so all callers share them.
 */
#include "map/controls/Shared.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"

#include "forms/Beep.h"
#include "forms/ControlEvents.h"
#include "forms/FontLists.h"
#include "map/contracts/Contracts.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "vb/Conversion.h"
#include "vb/Locale.h"
#include "vb/Steps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ovnmctrl {

std::array<int32_t, 17>& SharedCustomColors()
{
    // Filled once, on the first call; later calls return the same array by reference, so a write
    // through it is seen by every caller.
    static std::array<int32_t, 17> colors = [] {
        std::array<int32_t, 17> c{};
        c.fill(0xFFFFFF);
        return c;
    }();
    return colors;
}

void resetSharedCustomColors() { SharedCustomColors().fill(0xFFFFFF); }

void LoadCustomColors(CColorDialog& dialog)
{
    for (int i = 0; i < 17; ++i) dialog.setCustomColors(i, SharedCustomColors()[static_cast<std::size_t>(i)]);
}

void SaveCustomColors(const CColorDialog& dialog)
{
    for (int i = 0; i < 17; ++i) SharedCustomColors()[static_cast<std::size_t>(i)] = dialog.CustomColors(i);
}

void passOverErrors(const std::function<void()>& body, const std::function<void(const vb::Error&)>& onError)
{
    try {
        body();
    } catch (const vb::ControlTransfer&) {
        // The two rethrows stand before the general handler, which would otherwise take those that
        // are standard exceptions too. An exception not derived from std::exception also leaves.
        throw;
    } catch (const forms::UnexpectedPrompt&) {
        throw; // a test left a prompt unanswered: never passed over
    } catch (const std::exception&) {
        // Without a handler the failure is dropped. The handler runs outside the try block, so
        // what it throws reaches the caller.
        if (onError) onError(vb::toError(std::current_exception()));
    }
}

void skipOnError(const std::function<void()>& statement) { passOverErrors(statement, {}); }

bool takeFontName(QComboBox* box, IFont& font)
{
    if (FontExists(box->currentText())) {
        font.setName(box->currentText());
        return true;
    }
    forms::Beep();
    box->setEditText(font.Name());
    return false;
}

bool takeFontSize(QComboBox* box, IFont& font)
{
    const double size = readNumber(box->currentText());
    // An empty text reads as 0 and is refused here, as is 0.5.
    if (size < 1 || readsTwoWays(box->currentText())) {
        forms::Beep();
        box->setEditText(vb::CStr(font.Size()));
        return false;
    }
    // False without a beep: the size is valid but nothing changes, so a caller cannot take false
    // alone as a refusal.
    if (size == font.Size()) return false;
    font.setSize(size);
    return true;
}

void placeNoneLabel(QLabel* label)
{
    const QWidget* page = label->parentWidget();
    label->adjustSize();
    // With a page 300 high and a label 20 high, 280 * 0.8 = 224, and half of it puts the top at
    // 112. The label must have its final size first, hence adjustSize above.
    label->move((page->width() - label->width()) / 2, vb::CLng((page->height() - label->height()) * 0.8) / 2);
}

void DrawColorBoxFocus(PictureBox* box, int inset)
{
    if (!box) return;
    // Guarded apart from the drawing, so that a failure here does not keep the rectangle from
    // being drawn.
    skipOnError([&] { box->setAutoRedraw(true); });
    skipOnError([&] {
        const gdi::RECT r{inset, inset, box->width() - inset, box->height() - inset};
        gdi::DrawFocusRect(box->hDC(), r);
        box->Refresh();
    });
}

void connectColorBox(PictureBox* box, const std::function<void()>& choose)
{
    // The name is read now and goes into the focus event names, so the box needs its object name
    // before this call.
    const QString name = box->objectName();
    box->Click.connect([choose] { choose(); });
    box->KeyDown.connect([choose](int keyCode, int) {
        if (keyCode != 16) choose();
    });
    forms::onGotFocus(box, name + QStringLiteral("_GotFocus"), [box] { DrawColorBoxFocus(box, 2); });
    // The same inset as on getting the focus: only an identical rectangle inverts the same pixels
    // back.
    forms::onLostFocus(box, name + QStringLiteral("_LostFocus"), [box] { DrawColorBoxFocus(box, 2); });
}

bool CheckNumberRange(QLineEdit* box, double value, double lower, double upper)
{
    constexpr double none = -999;
    QString message;
    // The lower limit is tested first. With limits 1 and 100, 0 gives the "larger than 1" message
    // and 150 the "smaller than 100" one.
    if (lower != none && value < lower) {
        message = QStringLiteral("Number must be larger than ") + vb::CStr(lower);
    } else if (upper == none || value <= upper) {
        return true;
    } else {
        message = QStringLiteral("Number must be smaller than ") + vb::CStr(upper);
    }
    // The field takes the lower limit in both cases; without a lower limit
    // the upper one, rather than the -999 that stands for no limit.
    box->setText(vb::Format(vb::Variant(lower != none ? lower : upper), QStringLiteral("General Number")));
    forms::MsgBox(message, forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Wrong value"));
    // Selected only now, because setText above clears a selection, and focused after the message
    // box, which takes the focus while it is open.
    SelectAllText(box);
    box->setFocus();
    return false;
}

bool FontExists(const QString& name)
{
    const QString wanted = name.trimmed().toLower();
    auto inList = [&](const QStringList& fonts) {
        for (const QString& f : fonts)
            if (f.trimmed().toLower() == wanted) return true;
        return false;
    };
    // Each source is asked only while the font is not found, and each under its own guard: a list
    // that fails leaves found false and the next one still gets its turn.
    bool found = false;
    skipOnError([&] { found = inList(forms::ScreenFonts()); });
    if (!found) skipOnError([&] { found = inList(forms::PrinterFonts()); });
    if (!found) skipOnError([&] { found = !forms::metricCompatibleFamily(wanted).isEmpty(); });
    return found;
}

void SelectComboItemData(QComboBox* box, int32_t value)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == value) {
            box->setCurrentIndex(i);
            return;
        }
}

void fillStep(const std::function<void()>& step)
{
    // A prompt a test left unanswered is no failure of the step: it leaves.
    std::exception_ptr unanswered;
    auto guarded = [&] {
        try {
            step();
        } catch (const forms::UnexpectedPrompt&) {
            // Kept aside, so that the step looks finished to the runner and no error box opens for
            // it; it is thrown again once the runner returns.
            unanswered = std::current_exception();
        }
    };
    vb::runStepOrLeave(guarded, [](const vb::Error& error, int) {
        switch (forms::MsgBox(error.description(), forms::vbAbortRetryIgnore | forms::vbExclamation,
                              QStringLiteral("Refresh contents"))) {
        case forms::vbRetry: return vb::StepAnswer::Retry;
        case forms::vbIgnore: return vb::StepAnswer::Ignore;
        default: return vb::StepAnswer::Abort;
        }
    });
    if (unanswered) std::rethrow_exception(unanswered);
}

namespace {
// The pages' own form: a number with "." as decimal separator and nothing
// after it, as the leading-number reading reads it whole.
bool isPointNumberText(const QString& text)
{
    // Takes "12", "12.", ".5" and "-1.5E3", but not "1,5", "1.2.3" or an empty text.
    static const QRegularExpression pointNumber(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    return pointNumber.match(text.trimmed()).hasMatch();
}
} // namespace

double readNumber(const QString& text)
{
    // The point form wins: "1.250" gives 1.25 even where the locale reads 1250, so a caller that
    // must not guess asks readsTwoWays as well.
    if (!isPointNumberText(text) && vb::IsNumericTyped(text)) return vb::CDblTyped(text);
    return vb::Val(text);
}

bool readsTwoWays(const QString& text)
{
    // CDblTyped runs only on a text the locale accepts. "500" gives 500 both ways and is not
    // ambiguous.
    return isPointNumberText(text) && vb::IsNumericTyped(text) && vb::Val(text) != vb::CDblTyped(text);
}

bool isPageNumber(const QString& text)
{
    return (isPointNumberText(text) || vb::IsNumericTyped(text)) && !readsTwoWays(text);
}

namespace {
int& refusalCount()
{
    // Never set back, so a caller compares the count before and after an action.
    static int count = 0;
    return count;
}
} // namespace

int twoWayRefusals() { return refusalCount(); }

void refuseTwoWayNumber(QWidget* box, const QString& shown)
{
    // Counted before the message box opens, so code that runs while it is open already sees the
    // refusal.
    ++refusalCount();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(shown);
    else if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(shown);
    forms::MsgBox(QStringLiteral("Valid number required."), forms::vbExclamation | forms::vbOKOnly,
                  QStringLiteral("Wrong value"));
    SelectAllText(box);
    box->setFocus();
}

QString generalNumber(double value) { return vb::Format(vb::Variant(value), QStringLiteral("General Number")); }

QString formatClassValue(double value, const QString& valueFormat)
{
    const QString f = valueFormat.trimmed();
    // Trimming serves this test only; another format is passed on with its blanks.
    if (f.isEmpty() || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return generalNumber(value);
    return vb::Format(vb::Variant(value), valueFormat);
}

} // namespace ovnmctrl
