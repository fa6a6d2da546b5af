// Unsafe dike length and dike costs of a branch side, and the dike
// information export of the whole river system.
#include "main/hydro/Hydro.h"
#include "main/hydro/HydroCommon.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

using namespace hydro;
using vb::Variant;

// Works out how much dike on a river side must be raised or stabilised and what that costs, as
// totals for one side or as a text file for all branches. Both routes compare each point's
// ResultingTask with the action level, find the cost row for its kilometre and side, and let
// AddDikeRaisingCost add the length to one of four height classes and the money to a running cost.
// Instable dikes add their own length and cost besides. Steps run under an error policy that asks
// the user whether to abort, retry or ignore.
int16_t GetDikeCostIndex(int16_t branch, float km, const QString& side)
{
    // A table that was never dimensioned gives -1, so the loop is skipped and the search ends in
    // the message below.
    const int last = gudtDikeCosts.isDimensioned() ? gudtDikeCosts.UBound() : -1;
    for (int i = 0; i <= last; ++i) {
        const DikeCostRecord& r = gudtDikeCosts(i);
        // Both ends of a range count and the first match wins: with rows for 10-20 and 20-30, km
        // 20 takes the first. Side "B" fits either bank. The order of the table therefore matters
        // where ranges touch.
        if (r.RiverID == branch && (r.Side == QStringLiteral("B") || r.Side == side) && r.BeginKm <= km && km <= r.EndKm)
            return vb::toInt16Checked(i);
    }
    message(tr(QStringLiteral("Fout bij zoeken informatie kosten dijkverhoging voor tak %1, km %2. Controleer de database."),
               {static_cast<int32_t>(branch), fmt(km, QStringLiteral("0.00"))}),
            forms::vbOKOnly | forms::vbCritical);
    // No value is returned after this, so endProgram must not come back. Callers use the index
    // without testing for a failed search.
    endProgram();
}

void AddDikeRaisingCost(float exceedance, float length, float& c1, float& c2, float& c3, float& c4,
                        const int16_t& index, float& cost)
{
    if (index < 0) return;
    const DikeCostRecord& r = gudtDikeCosts(index);
    float rate = 0.0f;
    // Each upper bound belongs to the next class: exactly 0.2 goes to c2 and exactly 1.0 to c4.
    if (exceedance < 0.2f) {
        c1 = static_cast<float>(vb::checkFinite(c1 + length));
        rate = r.Cost0to20;
    } else if (exceedance < 0.6f) {
        c2 = static_cast<float>(vb::checkFinite(c2 + length));
        rate = r.Cost20to60;
    } else if (exceedance < 1.0f) {
        c3 = static_cast<float>(vb::checkFinite(c3 + length));
        rate = r.Cost60to100;
    } else {
        c4 = static_cast<float>(vb::checkFinite(c4 + length));
        rate = r.Cost100plus;
    }
    cost = static_cast<float>(vb::checkFinite(cost + length * rate));
}

namespace {

QString aligned(int16_t width, double value) { return PadRight(width, fmt(value, QStringLiteral("0.000"))); }

// The side's fields of one point.
struct SidePoint {
    double length = 0.0;    // m
    QString stability;
    double stabilizing = 0.0;
    // Only the exact letter "I" counts as instable; an empty field or any other text is treated as
    // stable.
    bool instable() const { return stability == QStringLiteral("I"); }
    // Class lengths and cost rates work per km, while the river data holds metres: 500 becomes
    // 0.5.
    float lengthKm() const { return static_cast<float>(length / 1000.0); }
};

// Adds an instable point's dike length (km) and stabilising cost to the totals.
void addInstable(const SidePoint& sp, float& instableLength, float& stabilizingCost)
{
    instableLength = static_cast<float>(vb::checkFinite(instableLength + sp.lengthKm()));
    // The stabilising cost is an amount for the point, not a rate, so it is not multiplied by the
    // length.
    stabilizingCost = static_cast<float>(vb::checkFinite(stabilizingCost + sp.stabilizing));
}

// Every side other than 0 reads the right bank, so callers must let through only 0 and 1.
// UnsafeLength rejects other values first, and the export loops over just these two.
SidePoint sidePoint(const RiverDataRecord& d, int16_t side, int i)
{
    if (side == 0) return {d.DikeLenL(i), d.DikeStabilityL(i), d.DikeCostStabilizingL(i)};
    return {d.DikeLenR(i), d.DikeStabilityR(i), d.DikeCostStabilizingR(i)};
}

} // namespace

// Adds up one side of one branch over its points and hands back four totals, writing each point to
// the trace on the way. It reads ResultingTask as it stands and does not compute it, so the river
// results must be up to date before the call. An empty areaCode takes in the whole branch,
// otherwise only points with that code count.
void UnsafeLength(int16_t branch, int16_t side, float& length, float& cost, float& instableLength,
                  float& stabilizingCost, const QString& areaCode)
{
    // Combinations are turned away before the totals are reset, so the caller's variables keep
    // their values on this way out.
    if (branch > kFirstCombinationID) {
        warnCombination(QStringLiteral("UnsafeLength"));
        return;
    }
    bool aborted = false;
    // Error number 0 leaves the routine without a message. For other errors the user chooses, and
    // Abort also clears length and cost so that no partly summed figures are passed on as a
    // result.
    const data::ErrorPolicy policy = [&](const vb::Error& e) {
        if (e.number() == 0) {
            aborted = true;
            return data::OnError::Leave;
        }
        const int32_t answer = message(
            tr(QStringLiteral("Fout %1 (%2) in routine %3."), {Variant(e.number()), e.description(), QStringLiteral("UnsafeLength()")}),
            forms::vbAbortRetryIgnore | forms::vbCritical);
        if (answer == forms::vbRetry) return data::OnError::Retry;
        if (answer == forms::vbIgnore) return data::OnError::Ignore;
        length = 0.0f;
        cost = 0.0f;
        aborted = true;
        return data::OnError::Leave;
    };
    try {
        // Kilometres per height class, lowest first; together they make up length at the end.
        float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        data::runStep(policy, [&] { traceLine(QStringLiteral("UnsafeLength for river ") + gudtRivers(branch).Name); });
        // The totals are added to point by point, so they must start at zero. An invalid side
        // further down returns with these zeros.
        length = cost = instableLength = stabilizingCost = 0.0f;
        const bool overheight = hooks().useDikeOverheight();
        traceLine(overheight ? QStringLiteral("   using overheight of the dikes")
                             : QStringLiteral("   not using overheight of the dikes"));
        if (side == 0) {
            traceLine(QStringLiteral("   left side of river"));
        } else if (side == 1) {
            traceLine(QStringLiteral("   right side of river"));
        } else {
            traceLine(QStringLiteral("   invalid side of river"));
            message(tr(QStringLiteral("Ongeldige rivieroever in UnsafeLength()")), forms::vbOKOnly | forms::vbCritical);
            return;
        }
        const QString letter = side == 0 ? QStringLiteral("L") : QStringLiteral("R");
        // If reading the last index fails and the user ignores it, -1 remains and the loop has
        // nothing to do.
        int16_t last = -1;
        data::runStep(policy, [&] { last = gudtRiverData(branch).LastIndex; });
        for (int i = 0; i <= last; ++i) {
            // Declared outside the step, so whatever was put together before an ignored error is
            // still traced. A point outside the area leaves it empty.
            QString line;
            data::runStep(policy, [&] {
                const RiverDataRecord& d = gudtRiverData(branch);
                if (!areaCode.isEmpty() && d.AreaCode(i) != areaCode) return;
                // The class follows from the part above the action level, not from the whole task.
                // With a level of 0.05, a task of 0.23 gives 0.18 and falls in the lowest class.
                const float e = d.ResultingTask(i) - kActionLevel;
                line = QStringLiteral("km ") + aligned(7, d.RivKm(i)) + QStringLiteral(" ") + aligned(7, e) +
                       QStringLiteral(" ");
                const SidePoint sp = sidePoint(d, side, i);
                if (e > 0.0f) {
                    const float km = static_cast<float>(d.RivKm(i));
                    // Kept so that the trace can show this point's share of the running cost as a
                    // difference.
                    const float saved = cost;
                    // Looked up before anything is added, so a kilometre without a cost row ends
                    // the program before this point changes a total.
                    const int16_t index = GetDikeCostIndex(branch, km, letter);
                    const float len = sp.lengthKm();
                    // An instable dike that is also too low counts twice on purpose of the sums:
                    // its length goes into the instable total here and into a height class below,
                    // each with its own cost.
                    if (sp.instable()) {
                        addInstable(sp, instableLength, stabilizingCost);
                        line += QStringLiteral(" reason i : exceedance dike    ") + QStringLiteral(" kosten i :") +
                                aligned(12, sp.stabilizing) + QStringLiteral(" ") + QStringLiteral(" lengte   :") +
                                aligned(12, len) + QStringLiteral(" ");
                    }
                    AddDikeRaisingCost(e, len, c[0], c[1], c[2], c[3], index, cost);
                    line += QStringLiteral(" kosten s :") + aligned(12, cost - saved) + QStringLiteral(" ") +
                            QStringLiteral(" lengte   :") + aligned(12, len) + QStringLiteral(" ");
                } else if (overheight) {
                    const float z = d.ResultingTask(i);
                    if (z > 0.0f && sp.instable()) {
                        const float len = sp.lengthKm();
                        addInstable(sp, instableLength, stabilizingCost);
                        const QString sep = side == 1 ? QStringLiteral(":") : QString();
                        line += QStringLiteral(" reason i : exceedance 0 level ") + QStringLiteral(" kosten i ") + sep +
                                aligned(12, sp.stabilizing) + QStringLiteral(" ") + QStringLiteral(" lengte   ") + sep +
                                aligned(12, len) + QStringLiteral(" ");
                    }
                }
            });
            traceLine(line);
        }
        length = c[0] + c[1] + c[2] + c[3];
        struct Summary {
            const char* label;
            double value;
            const char* mask;
            const char* unit;
        };
        // The extra height and the action level are fixed figures here, not read from
        // kActionLevel, so a change of that constant has to be repeated in this table. The units
        // are decoded as UTF-8 because of the euro sign, while the labels are plain ASCII.
        const Summary rows[] = {
            {"   Extra height ('waakhoogte') :", 0.0, "0.00", " m"},
            {"   Minimum action level        :", 5.0, "0.0", " cm"},
            {"   Less than 20 cm too high    :", c[0], "0.0", " km"},
            {"   20 - 60 cm too high         :", c[1], "0.0", " km"},
            {"   60 - 100 cm too high        :", c[2], "0.0", " km"},
            {"   More than 100 cm too high   :", c[3], "0.0", " km"},
            {"   Total costs                 :", cost, "0.0", " M\u20ac"},
            {"   Instable length             :", instableLength, "0.0", " km"},
            {"   Costs stabilizing           :", stabilizingCost, "0.0", " M\u20ac"},
        };
        // Each row is a step of its own, so ignoring an error in one row does not lose the rest of
        // the summary.
        for (const Summary& s : rows)
            data::runStep(policy, [&] {
                traceLine(QString::fromLatin1(s.label) + FormatNumber7(s.value, QString::fromLatin1(s.mask)) +
                          QString::fromUtf8(s.unit));
            });
        traceLine(QString());
    } catch (const data::LeaveRoutine&) {
    }
    (void)aborted;
}

// ---- the dike information export ---------------------------------------------

namespace {

// The explanation printed above the tables. The entries pass through tr() one at a time, except
// the empty ones, which are written as they are to make blank lines. The column numbers in the
// text refer to the order in which WriteDikeInfo prints its rows.
QStringList headLines()
{
    return {
        QStringLiteral("Aanvullende informatie"),
        QStringLiteral("======================"),
        QStringLiteral("Hieronder wordt aanvullende informatie over de dijkversterkingsgetallen gegeven en de in dit bestand "
                       "gepresenteerde getallen worden nader verklaard:"),
        QString(),
        QStringLiteral("Definitie"),
        QStringLiteral("---------"),
        QStringLiteral("Dijkoverhoogte is het beschikbare te veel aan kruinhoogte ten opzichte van de dijktafelhoogte bij een "
                       "afvoer van 15.000 m3/s."),
        QString(),
        QStringLiteral("Kolommen"),
        QStringLiteral("--------"),
        QString(),
        QStringLiteral("* Kolommen 2 en 3 geven per (halve) rivierkilometer de aanwezige dijkoverhoogtes (in m) weer van de "
                       "linker (L)- en rechterdijk (R)."),
        QStringLiteral("* Kolommen 4 en 5 geven per (halve) rivierkilometer de lengte (in m) van de linker- (L)- en rechter- "
                       "(R) dijktrajecten weer die nog moet worden verhoogd. Kolom 6 en 7 geven hiervoor de kosten in M\u20ac."),
        QStringLiteral("* Kolommen 8 en 9 geven per (halve) rivierkilometer de lengte (in m) van het dijktraject weer dat niet "
                       "stabiel genoeg is om de hogere waterbelasting te kunnen keren en dus moet worden versterkt. Kolom 9 en "
                       "10 geven hiervoor de benodigde kosten in M\u20ac (voor respectievelijk de linker- en rechterdijk)."),
        QString(),
        QStringLiteral("Dijkoverhoogtes"),
        QStringLiteral("---------------"),
        QStringLiteral("De dijkoverhoogtes zijn gebaseerd op het kruinhoogtebestand, versie 1.0 van februari 2004; per halve "
                       "rivierkilometer zijn de overhoogtes als volgt bepaald"),
        QStringLiteral("* Voor BER: Dijkoverhoogte  = [ Kruinhoogte minus Zetting tot 2050 ] minus [ HR'96 plus golfoploop (met "
                       "een minimum van 50 cm) ]"),
        QStringLiteral("* Voor BOR: Dijkoverhoogte  = [ Kruinhoogte ] minus [ HR'96 plus standaard 50 cm waakhoogte ]"),
        QString(),
        QStringLiteral("Voor BER is de dijktafelhoogte grotendeels ontleend aan probabilistisch bepaalde dijktafelhoogten. Voor "
                       "BOR is een zetting van 0 cm aangehouden."),
        QStringLiteral("In de Vlietkompas kunnen dijkoverhoogtes wel of niet worden gebruikt (zie menuopie: 'Extra' en 'Gebruik "
                       "Dijkoverhoogtes')."),
        QString(),
        QStringLiteral("Dijkverhoging"),
        QStringLiteral("-------------"),
        QStringLiteral("De Vlietkompas bepaalt de kosten van dijkverhoging bij het afdrukken van het rapport waar de resterende "
                       "taakstelling groter is dan 0 m, of, met het gebruik van dijkoverhoogtes, waar de resterende "
                       "taakstelling minus de beschikbare overhoogte groter is dan 0 m; de kosten volgen uit kostenkentallen "
                       "in M\u20ac/km per verhogingsklasse uit de kentallenstudie dijkversterking."),
        QStringLiteral("De Vlietkompas hanteert 4 verhogingsklassen: 0 - 20 cm, 20 - 60 cm, 60 - 100 cm en meer dan 100 cm "
                       "verhoging. Het kostenkental van de verhogingsklasse waar de dijkverhoging binnenvalt wordt gebruikt. "
                       "Een kostenkental wordt met de lengte van het dijktraject vermenigvuldigd (de kolommen 4 en 5) om de "
                       "uiteindelijke kostenpost te vinden (de kolommen 6 en 7). De kostenkentallen betreffen het verhogen van "
                       "de dijkkruin en houden in principe geen rekening met dijkstabiliseringsmaatregelen (zoals de aanleg "
                       "van een berm)."),
        QString(),
        QStringLiteral("Dijkstabilisering"),
        QStringLiteral("-----------------"),
        QStringLiteral("De stabiliseringskosten zijn ontleend aan het referentierapport dijkversterking (juni 2003, bijlage F) "
                       "en toegekend aan de kilometers van de Vlietkompas; de Vlietkompas telt ze alleen waar de resterende "
                       "taakstelling groter is dan 0 m, omdat stabilisering waterstanden boven de HR'96-standen betreft; het "
                       "rapport geeft elk dijkvak dat versterkt moet worden om 16.000 m3/s te keren een kleurcode en een "
                       "kostenpost; er worden vier kleurcodes onderscheiden, die hieronder worden toegelicht."),
        QStringLiteral("* Oranje(hoogte onvoldoende). De kosten hiervoor zijn niet in de Vlietkompas opgenomen, maar worden "
                       "berekend met behulp van kostenkentallen (zie item Dijkverhoging)."),
        QStringLiteral("* Geel (sterkte onvoldoende). De (stabiliserings)kosten hiervoor zijn geheel in de Vlietkompas "
                       "opgenomen."),
        QStringLiteral("* Rood (hoogte en sterkte onvoldoende). Deze kostenpost bevat zowel dijkverhoging als "
                       "dijkstabilisering. De Vlietkompas neemt 50% van dit bedrag voor dijkstabiliseren."),
        QStringLiteral("* Wit (stabiliteit onbekend). Uit oogpunt van veiligheid zijn de met Wit aangemerkte trajecten in de "
                       "Vlietkompas als instabiel aangemerkt. Stabiliseringskosten zijn echter 0."),
        QString(),
        QString(),
    };
}

QString f7(double value, const char* mask) { return FormatNumber7(value, QString::fromLatin1(mask)); }

} // namespace

// Brings the results of all branches up to date, opens the file, writes the explanation and then a
// table with totals for each branch. It keeps its own sums and does not call UnsafeLength, because
// it needs the figures of both banks for every point.
void WriteDikeInfo(const QString& path)
{
    // Zero means that no file number has been taken yet; closeFile relies on it.
    int fileNumber = 0;
    bool go = true;
    // Differs from the policy in UnsafeLength: the second button, Retry, is the default, and Abort
    // also unloads the main window before the export is left.
    const data::ErrorPolicy policy = [&](const vb::Error& e) {
        if (e.number() == 0) {
            go = false;
            return data::OnError::Leave;
        }
        const int32_t answer =
            message(tr(QStringLiteral("Fout nummer %1 (%2) is opgetreden bij het schrijven van dijkinformatie. Maak uw keuze."),
                       {Variant(e.number()), e.description()}),
                    forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton2);
        if (answer == forms::vbRetry) return data::OnError::Retry;
        if (answer == forms::vbIgnore) return data::OnError::Ignore;
        hooks().unloadMainWindow();
        return data::OnError::Leave;
    };
    auto line = [&](const QString& text) { vb::Print(fileNumber, {text}); };
    // The file is closed on every way out, also after Abort (its partial
    // content stays).
    auto closeFile = [&] {
        // The number is taken before the file is opened, so it can be above zero while the opening
        // failed. That is why IsOpen is asked as well.
        if (fileNumber > 0 && vb::IsOpen(fileNumber)) vb::Close(fileNumber);
    };
    try {
        // The tables read ResultingTask, so the tasks are split and the results computed for each
        // branch before anything is written. An abort during this work leaves before the file is
        // opened.
        data::runStep(policy, [] { SplitTask(0); });
        int16_t last = -1;
        data::runStep(policy, [&] { last = lastRiverID(); });
        for (int b = glngFirstRiverID; b <= last; ++b)
            data::runStep(policy, [&] { ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b)); });
        // Taking the number and opening the file form one step, so a retry asks for a free number
        // again.
        data::runStep(policy, [&] {
            fileNumber = vb::FreeFile();
            vb::Open(path, vb::OpenMode::Output, fileNumber);
        });
        // Read once, so that the line in the heading and all the rows follow the same setting.
        const bool overheight = hooks().useDikeOverheight();
        data::runStep(policy, [&] {
            const forms::Application& app = forms::App();
            line(tr(QStringLiteral("Vlietkompas dijkinformatie")));
            line(tr(QStringLiteral("Inrichtingsalternatief: ")) + QStringLiteral("\"") + gstrAltName + QStringLiteral("\""));
            // Padded to fixed widths: 2, 0 and 10 give "2.00.0010".
            line(tr(QStringLiteral("Vlietkompasversie: ")) + fmt(app.Major(), QStringLiteral("0")) + QStringLiteral(".") +
                 fmt(app.Minor(), QStringLiteral("00")) + QStringLiteral(".") + fmt(app.Revision(), QStringLiteral("0000")));
            line(tr(QStringLiteral("Databasedatum: ")) + vb::Format(Variant(vb::DateValue(gdatDatabase)), QStringLiteral("yyyy-MM-dd")));
            line(tr(QStringLiteral("Uitvoerdatum : ")) + vb::Format(Variant(vb::DateValue(vb::Now())), QStringLiteral("yyyy-MM-dd hh:mm")));
            line(overheight ? tr(QStringLiteral("   Met gebruik overhoogte")) : tr(QStringLiteral("   Zonder gebruik overhoogte")));
            line(QString());
            for (const QString& text : headLines()) line(text.isEmpty() ? text : tr(text));
        });
        for (int b = glngFirstRiverID; b <= last && go; ++b) {
            // These start again for each branch, so the closing totals cover that branch alone,
            // with both banks together.
            float c[4] = {0, 0, 0, 0};
            float cost = 0, instable = 0, stabilizing = 0;
            data::runStep(policy, [&] {
                const RiverRecord& river = gudtRivers(b);
                line(QString());
                line(tr(QStringLiteral("Riviertak:    ")) + QStringLiteral("\"") + river.Name + QStringLiteral("\""));
                line(tr(QStringLiteral("Doelstelling: ")) + QStringLiteral("\"") + gudtTasks(b).Description(river.TaskIndex) +
                     QStringLiteral("\" (") + vb::Str(static_cast<int32_t>(river.TaskIndex)) + QStringLiteral(" )"));
                // These three heading lines stand over the columns of the row printed below; a
                // change in the order or width of those fields has to be made here too.
                line(tr(QStringLiteral("Kilometerraai        Overhoogte         Lengte ver-           Kosten ver-            "
                                       "Lengte                Kosten")));
                line(tr(QStringLiteral("   (km)                 (m)              hoging (m)           hoging (M\u20ac)         "
                                       "stab. (m)            stab. (M\u20ac)")));
                line(tr(QStringLiteral("                      L         R        L        R          L          R        L   "
                                       "     R          L          R")));
            });
            const int16_t lastPoint = gudtRiverData(b).LastIndex;
            for (int i = 0; i <= lastPoint; ++i) {
                data::runStep(policy, [&] {
                    const RiverDataRecord& d = gudtRiverData(b);
                    float over[2] = {static_cast<float>(d.DikeOverL(i)), static_cast<float>(d.DikeOverR(i))};
                    // Index 0 is the left bank and 1 the right. The zeros are what gets printed
                    // for a bank that needs no work, as every point has a row.
                    float raiseLen[2] = {0, 0}, raiseCost[2] = {0, 0}, stabLen[2] = {0, 0}, stabCost[2] = {0, 0};
                    for (int16_t s = 0; s <= 1; ++s) {
                        const SidePoint sp = sidePoint(d, s, i);
                        // From here on the choices are the same as in UnsafeLength, without the
                        // area filter. The conditions are written out in both places, so a change
                        // in one must be made in the other to keep the export and the totals
                        // equal.
                        const float e = d.ResultingTask(i) - kActionLevel;
                        if (e > 0.0f) {
                            const float km = static_cast<float>(d.RivKm(i));
                            const int16_t index =
                                GetDikeCostIndex(static_cast<int16_t>(b), km, s == 0 ? QStringLiteral("L") : QStringLiteral("R"));
                            const float len = sp.lengthKm();
                            // The row shows metres, as its heading says, while the class totals
                            // use the length in km.
                            raiseLen[s] = static_cast<float>(sp.length);
                            if (sp.instable()) {
                                addInstable(sp, instable, stabilizing);
                                stabCost[s] = static_cast<float>(sp.stabilizing);
                                stabLen[s] = static_cast<float>(sp.length);
                            }
                            // The running cost is shared by both banks, so the difference gives
                            // the cost of this one. At a rate of 4, 0.5 km on the left takes it
                            // from 0 to 2, and 0.25 km on the right from 2 to 3: the row shows 2
                            // and 1.
                            const float saved = cost;
                            AddDikeRaisingCost(e, len, c[0], c[1], c[2], c[3], index, cost);
                            raiseCost[s] = cost - saved;
                        } else if (overheight) {
                            const float z = d.ResultingTask(i);
                            // Only the stabilising columns are filled here; the raising columns
                            // stay zero because the action level is not exceeded.
                            if (z > 0.0f && sp.instable()) {
                                addInstable(sp, instable, stabilizing);
                                stabCost[s] = static_cast<float>(sp.stabilizing);
                                stabLen[s] = static_cast<float>(sp.length);
                            }
                        }
                    }
                    // After the kilometre come pairs of left and right: overheight, raising
                    // length, raising cost, stabilising length and stabilising cost.
                    line(QStringLiteral("   ") + f7(d.RivKm(i), "0.0") + QStringLiteral(" ") + f7(over[0], "0.00") +
                         f7(over[1], "0.00") + f7(raiseLen[0], "0.0") + f7(raiseLen[1], "0.0") + f7(raiseCost[0], "0.000") +
                         f7(raiseCost[1], "0.000") + f7(stabLen[0], "0.0") + f7(stabLen[1], "0.0") +
                         f7(stabCost[0], "0.000") + f7(stabCost[1], "0.000"));
                });
            }
            data::runStep(policy, [&] {
                struct Total {
                    const char* label;
                    double value;
                    const char* unit;
                };
                // Banks are added together, so 500 m on the left and 500 m on the right of one
                // point count as 1.0 km.
                const float totalLength = c[0] + c[1] + c[2] + c[3];
                // Only the costs are summed across raising and stabilising. The two lengths can
                // cover the same dike, so they stay separate rows.
                const Total totals[] = {
                    {"   Minimum niveau actie                    :", 5.0, " cm"},
                    {"   0 - 20 cm verhogen                      :", c[0], " km"},
                    {"   20 - 60 cm verhogen                     :", c[1], " km"},
                    {"   60 - 100 cm verhogen                    :", c[2], " km"},
                    {"   Meer dan 100 cm verhogen                :", c[3], " km"},
                    {"   Totale lengte verhogen                  :", totalLength, " km"},
                    {"   Kosten verhogen                         :", cost, " M\u20ac"},
                    {"   Instabiele lengte                       :", instable, " km"},
                    {"   Kosten stabilisering                    :", stabilizing, " M\u20ac"},
                    {"   Totale kosten verhogen en stabilisering :", static_cast<double>(cost) + stabilizing, " M\u20ac"},
                };
                line(QString());
                for (const Total& t : totals)
                    line(tr(QString::fromLatin1(t.label)) + f7(t.value, "0.0") + QString::fromUtf8(t.unit));
                line(QString());
            });
        }
    } catch (const data::LeaveRoutine&) {
    } catch (...) {
        // Errors other than a chosen exit are passed on to the caller, but the file is closed
        // first.
        closeFile();
        throw;
    }
    // Also reached after LeaveRoutine, which is caught without further action above.
    closeFile();
}
