// The current reference, the photo table and the dike length sums.
#include "main/data/DataCommon.h"
#include "main/data/DataHooks.h"
#include "main/data/ScenarioData.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Text.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "vb/Conversion.h"

using namespace data;
using vb::Variant;

// Takes the first row of the References table as the current reference and publishes its ID and
// study in gstrRefID and gstrStudy. The other readers use gstrRefID in their queries, so this has
// to run before GetRiverData or GetDikeLengthSum.
void GetReference()
{
    traceLine(QStringLiteral("Routine GetReference()"));
    dao::RecordsetPtr rs;
    const QString routine = QStringLiteral("GetReference");
    // Wraps one database action in the error dialogue. A missing table ends the program, because
    // neither a retry nor skipping can supply it; for any other error the user's answer decides,
    // and everything except Retry and Ignore leaves the routine.
    auto step = [&](const std::function<void()>& f) {
        return runStep([&](const vb::Error& e) {
            if (isMissingTable(e)) {
                message(tr(QStringLiteral("De tabel 'references' bestaat niet. Waarschijnlijk gebruikt u een oude versie "
                                          "van de database. Herïnstalleer de Vlietkompas of vervang de database!")),
                        forms::vbCritical);
                EndApplication(false);
            }
            switch (ReportError(e, routine)) {
            case forms::vbRetry: return OnError::Retry;
            case forms::vbIgnore: return OnError::Ignore;
            default: return OnError::Leave;
            }
        }, f);
    };
    try {
        step([&] {
            // The rowid breaks ties in "Order", so the same row comes first on every run.
            rs = gdbReference->OpenRecordset(QStringLiteral("SELECT * FROM \"References\" ORDER BY \"Order\", rowid"),
                                             dao::dbOpenSnapshot);
        });
        step([&] {
            // The ID is stored before the hook is called, so the main window already finds the new
            // reference in gstrRefID. While that window is not loaded the hook is skipped.
            gstrRefID = rs->Value(QStringLiteral("ID")).toString();
            if (gblnMainLoaded) hooks().SetOnReference();
        });
        step([&] { gstrStudy = rs->Value(QStringLiteral("Study")).toString(); });
        traceLine(QStringLiteral("   Referentie : ") + gstrRefID);
        traceLine(QStringLiteral("   Studie     : ") + gstrStudy);
    } catch (const LeaveRoutine&) {
        // Leaving here also skips the menu check below, so the reference item keeps its
        // visibility.
        return;
    }
    // Nothing to choose with a single reference: hide the reference item.
    bool second = false;
    // Stepping once past the first row is enough to tell one reference from several. An error on
    // the way leaves second false and hides the item, just as a single row does.
    ignoringErrors([&] {
        rs->MoveNext();
        second = !rs->IsEOF();
    });
    if (!second) hooks().setReferenceMenuVisible(false);
}

// Fills gudtPhotos with one element per photo, sorted by project code and then by the short text.
// Each field is read in its own step, so choosing Ignore costs that one field, which keeps its
// default, and not the whole photo. Abort stops the reading, and the photos filled so far stay in
// the table.
void GetPhotoData()
{
    auto report = [&](const vb::Error& e, int32_t buttons) {
        return forms::MsgBox(QStringLiteral("Error %1 (%2) in procedure GetPhotoData of Module modMain.")
                                 .arg(e.number())
                                 .arg(e.description()),
                             buttons | forms::vbCritical | forms::vbMsgBoxSetForeground, shell::programTitle());
    };
    const ErrorPolicy policy = [&](const vb::Error& e) {
        if (e.number() == 0) {
            forms::MsgBox(QStringLiteral("Strange, error 0 in procedure GetPhotoData."),
                          forms::vbCritical | forms::vbMsgBoxSetForeground, shell::programTitle());
            return OnError::Leave;
        }
        // A column that is absent stays absent on a retry, so the user only gets an OK button and
        // the routine is left.
        if (e.number() == dao::err::ItemNotFound) {
            report(e, forms::vbOKOnly);
            return OnError::Leave;
        }
        // The third button, Ignore, is the default here. Abort falls to the default case and
        // leaves the routine.
        switch (report(e, forms::vbAbortRetryIgnore | forms::vbDefaultButton3)) {
        case forms::vbRetry: return OnError::Retry;
        case forms::vbIgnore: return OnError::Ignore;
        default: return OnError::Leave;
        }
    };
    try {
        dao::RecordsetPtr rs;
        runStep(policy, [&] {
            rs = gdbReference->OpenRecordset(
                QStringLiteral("SELECT * FROM \"Photos\" ORDER BY \"ProjCode\", \"Short\", rowid"), dao::dbOpenSnapshot);
        });
        // rs is still null when the user ignored the error on opening; gudtPhotos then keeps its
        // earlier contents.
        if (!rs) return;
        redimRows(gudtPhotos, rs->RecordCount());
        // The language's own text columns, or the plain ones when the table
        // has no column of the translated name.
        QString descriptionColumn = tr(QStringLiteral("Description"));
        QString shortColumn = tr(QStringLiteral("Short"));
        if (!rs->HasField(descriptionColumn)) descriptionColumn = QStringLiteral("Description");
        if (!rs->HasField(shortColumn)) shortColumn = QStringLiteral("Short");
        const QString folder = forms::App().Path();
        for (int i = 0; !rs->IsEOF(); ++i) {
            PhotoRecord& p = gudtPhotos(i);
            runStep(policy, [&] { p.PixelsHor = vb::CInt(rs->Value(QStringLiteral("PixelsHor"))); });
            runStep(policy, [&] { p.PixelsVert = vb::CInt(rs->Value(QStringLiteral("PixelsVert"))); });
            runStep(policy, [&] { p.Description = ReadTextField(rs->Fields(descriptionColumn)); });
            runStep(policy, [&] {
                // Example: with the program in /app, "fotos\a.jpg" becomes "/app/fotos/a.jpg". A
                // Null name gives "/app/", so FileName is not empty for a photo without a file.
                const Variant f = rs->Value(QStringLiteral("FileName"));
                // Names made on the old platform use "\" between folders.
                QString name = f.isNull() ? QString() : f.toString();
                name.replace(QLatin1Char('\\'), QLatin1Char('/'));
                p.FileName = folder + QLatin1Char('/') + name;
            });
            runStep(policy, [&] { p.ProjCode = rs->Value(QStringLiteral("ProjCode")).toString(); });
            runStep(policy, [&] { p.Short = ReadTextField(rs->Fields(shortColumn)); });
            runStep(policy, [&] { p.X = ReadDoubleField(rs->Fields(QStringLiteral("X-coordinate"))); });
            runStep(policy, [&] { p.Y = ReadDoubleField(rs->Fields(QStringLiteral("Y-coordinate"))); });
            runStep(policy, [&] { p.Angle = ReadDoubleField(rs->Fields(QStringLiteral("Angle"))); });
            rs->MoveNext();
        }
    } catch (const LeaveRoutine&) {
    }
}

// Adds up the dike lengths of one bank of a branch for the current reference and returns the sum
// divided by 1000. The bank must be exactly "L" or "R"; a lower case letter raises an error as
// well.
double GetDikeLengthSum(int16_t riverID, const QString& bank, const QString& areaCode)
{
    // The bank names the column; only the two banks exist.
    if (bank != QLatin1String("L") && bank != QLatin1String("R"))
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("GetDikeLengthSum"));
    // A column name cannot be bound as a parameter, so it goes into the text, which is why the
    // bank is checked first.
    QString sql = QStringLiteral("SELECT SUM(%1) FROM \"RiverData\" WHERE \"RiverID\" = ? AND \"RefID\" = ?")
                      .arg(dao::quoteIdentifier(QStringLiteral("DikeLen") + bank));
    dao::Params params{Variant(riverID), Variant(gstrRefID)};
    // An empty area code means the whole branch. The extra parameter must come last, because the
    // question marks are filled in order.
    if (!areaCode.isEmpty()) {
        sql += QStringLiteral(" AND \"AreaCode\" = ? COLLATE NOCASE");
        params.push_back(Variant(areaCode));
    }
    auto rs = gdbReference->OpenRecordset(sql, dao::dbOpenSnapshot, params);
    if (rs->IsEOF()) return 0.0;
    const Variant v = rs->Value(0);
    // SUM over no rows still returns one row, holding Null, which counts as 0. Lengths of 1500 and
    // 1000 give 2500 and so 2.5.
    return v.isNull() ? 0.0 : vb::CDbl(v) / 1000.0;
}
