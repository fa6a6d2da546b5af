/*
 * Builds the report's RTF by appending section after section to the caller's string. AddProlog
 * opens the RTF group and picks the font, so it has to run before the other sections; it does not
 * close that group. The sections read the program's global tables of groups, projects, rivers and
 * tasks, while the scope decides which branches and projects appear and the report values supply
 * figures worked out beforehand. Data values are escaped and program texts translated and encoded
 * before they are joined, because the string is raw RTF throughout.
 */
#include "main/report/ReportDocument.h"

#include "main/report/PrintDetails.h"
#include "main/report/ReportHeader.h"
#include "main/report/ReportWindows.h"
#include "main/report/RtfWriters.h"
#include "main/hydro/Hydro.h"
#include "main/shell/Globals.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/RichTextWriter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <cmath>
#include <set>

namespace report {

using forms::rtfEncode;
using forms::rtfEscape;
using shell::LangFormat;
using shell::TranslateStr;

namespace {

// The space ends the control word, so text appended next can't run into it; an RTF reader does not
// show it.
const QString kPar = QStringLiteral("\\par ");

// A program text with a placeholder: translated, encoded, then filled with
// an escaped data value.
QString sentence(const char* format, const QString& data)
{
    // The value goes in last, so it is escaped once and is never part of the text that is looked
    // up for translation.
    return LangFormat(rtfEncode(TranslateStr(QString::fromUtf8(format))), {rtfEscape(data)});
}

// Branches that never appear in the discharge table.
bool skippedInDischarges(int32_t b) { return b == 5 || b == 6 || b == 7 || b == 13 || b == 14; }

QString km(float v) { return vb::Format(vb::Variant(v), QStringLiteral("0.0")); }

} // namespace

// Flags the groups that hold at least one known project that is not active. Groups count from 1,
// so element 0 stays false, and AddGeneralSection reads the flags with the same numbering.
GroupWarnings GroupWarningFlags()
{
    GroupWarnings flags{};
    for (int g = 1; g <= kGroupCount; ++g) {
        const auto& codes = gudtGroups[static_cast<std::size_t>(g)].ProjectCodes;
        if (!codes) continue;
        for (int k = 1; k <= codes->Count(); ++k) {
            const int32_t p = GetProjectIndex(codes->Item(k));
            // A code with a negative index is passed over: it raises no warning by itself, and the
            // remaining codes are still checked.
            if (p < 0) continue;
            if (gudtProjects(p).State != kStateActive) {
                flags[static_cast<std::size_t>(g)] = true;
                // One inactive project settles the flag for the group; only the inner loop ends
                // here.
                break;
            }
        }
    }
    return flags;
}

bool LobithWarning(const QString& refID, double discharge)
{
    // The margin of 1 absorbs small calculation differences: 18000.8 gives no warning, while
    // 18001.5 and 17998 do. With any other reference the discharge plays no part.
    return refID == QLatin1String("HNT") && std::fabs(discharge - 18000.0) > 1.0;
}

void AddProlog(QString& document)
{
    // Font 0, the fixed-pitch one, is made current at 9 points, since \fs counts in half points.
    // The closing brace for the first group has to be added after the last section.
    document += QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1 Courier New;}"
                               "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}\\f0\\fs18 ");
}

// Writes the general data, the sentence that names the scope, and one block for each group that
// has a project list. `warnings` is expected to come from GroupWarningFlags, as it is indexed by
// the same group numbers.
void AddGeneralSection(QString& document, const ReportScope& scope, const GroupWarnings& warnings)
{
    AddHeading(document, QStringLiteral("Algemeen"));
    // The value is escaped here, so callers pass plain text; escaping it beforehand would show the
    // escape characters in the report.
    auto line = [&](const char* label, const QString& value) {
        AddLabelValue(document, 65, QString::fromUtf8(label), rtfEscape(value), 0, false);
    };
    line("Toepassing", gstrStudy);
    line("Datum database", vb::toDateTime(gdatDatabase).toString(QStringLiteral("yyyy-MM-dd")));
    // An alternative without a name is shown as "[ ]", so the line does not look cut off.
    line("Naam inrichtingsalternatief", gstrAltName.isEmpty() ? QStringLiteral("[ ]") : gstrAltName);
    line("Referentie", gstrRefID);
    line("Kostenfactor", vb::Variant(gdblCostFactor).toString());
    document += kPar;

    // The sentence appears only while the option itself is visible; the flag then merely chooses
    // between the two bold opening words.
    if (reportWindows().morphologyOptionVisible()) {
        document += QStringLiteral("\\par {\\b ")
            + rtfEncode(TranslateStr(gblnOptionFlags[0] ? QStringLiteral("Met") : QStringLiteral("Zonder")))
            + QStringLiteral("} ") + rtfEncode(TranslateStr(QStringLiteral("gebruik effect morfologie tot 2000 (BeR)")));
    }

    QString text;
    // Three scopes put their name in the sentence. Any other value, ALL included, is reported as
    // the whole area, and the name is not used.
    switch (scope.type) {
    case BRANCH: text = sentence("Gegevens voor de tak '%1' en daar aan gelegen projecten.", scope.name); break;
    case AREA: text = sentence("Gegevens voor '%1' en daarin gelegen projecten.", scope.name); break;
    case TRAJECT: text = sentence("Gegevens voor traject '%1' en daar aan gelegen projecten.", scope.name); break;
    default: text = rtfEncode(TranslateStr(QStringLiteral("Gegevens voor het gehele gebied."))); break;
    }
    document += QStringLiteral("\\par \\par {\\b ") + text + QStringLiteral("} \\par ");

    for (int g = 1; g <= kGroupCount; ++g) {
        const GroupRecord& group = gudtGroups[static_cast<std::size_t>(g)];
        // A group without a list is left out altogether, heading included. A list that matches no
        // project still gets its heading.
        if (!group.ProjectCodes) continue;
        document += kPar + sentence("Project-groep '%1' omvat:", group.GroupName);
        // The walk goes over the project table and not over the group's codes, so projects appear
        // in table order and a code without a project leaves no line. The bounds are read only
        // once the array is dimensioned.
        if (gudtProjects.isDimensioned()) {
            for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
                const ProjectRecord& project = gudtProjects(p);
                if (!KeyExistsInCollection(project.Code, *group.ProjectCodes)) continue;
                document += kPar + QStringLiteral("  ") + rtfEscape(project.Code) + QStringLiteral("  (")
                    + rtfEscape(project.Name) + QLatin1Char(')');
            }
        }
        // This text carries RTF of its own, the bold "niet", so it goes through rtfEncode like the
        // other program texts; rtfEscape is kept for data.
        if (group.SeparateEffects)
            document += kPar
                + rtfEncode(TranslateStr(
                    QStringLiteral("Projecten uit deze groep tellen {\\b niet} mee bij de overige effecten !")));
        if (warnings[static_cast<std::size_t>(g)])
            document += kPar + QStringLiteral("{\\b ")
                + sentence("Pas op: niet alle projecten uit '%1' zijn ingezet !", group.GroupName)
                + QStringLiteral("} ");
        document += kPar;
    }
}

// Writes the discharge warning, the description, the share of the target per branch, the effects
// and the discharge table, in that order. The effects come from Printdetails, which also gets the
// companion file's number. A ReportAbandoned thrown there is not caught here, so `document` then
// keeps whatever was already appended.
void AddTargetsEffectsDischarges(QString& document, const ReportScope& scope, const ReportValues& values,
                                 int textFile, bool detailsRequested)
{
    // Lobith warning (the HNT reference is meant for 18000 m3/s).
    if (LobithWarning(gstrRefID, QTaskUpward(0)))
        document += kPar + QStringLiteral("{\\b ")
            + rtfEncode(TranslateStr(QStringLiteral("Pas op: debiet bij Lobith wijkt af van hantrop doel van 18000 m³/s !")))
            + QStringLiteral("} \\par ");
    document += kPar;

    // Description, line breaks kept.
    if (!gstrAltDescription.trimmed().isEmpty()) AddSubHeading(document, QStringLiteral("Omschrijving"));
    // Escaping comes before the line breaks are replaced, otherwise the backslash of \line would
    // itself be escaped. The pair \r\n is replaced before a lone \n, because the other order would
    // leave stray carriage returns behind.
    QString description = rtfEscape(gstrAltDescription);
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\\line ")).replace(QLatin1Char('\n'), QStringLiteral("\\line "));
    document += kPar + description + kPar;

    const int32_t first = glngFirstRiverID;
    const int32_t last = LastRiverID();

    AddHeading(document, QStringLiteral("Resterende doelstelling per tak"));
    for (int32_t i = first; i <= last; ++i) {
        if (!RiverIsInArea(static_cast<int16_t>(i), scope.branches)) continue;
        const RiverRecord& river = gudtRivers(i);
        // A branch without a task list (its tasks come from elsewhere) has
        // no target of its own: no line, as for a target of 0.
        const vb::Array<double>& areas = gudtTasks(i).TaskArea;
        if (!areas.isDimensioned() || river.TaskIndex < areas.LBound() || river.TaskIndex > areas.UBound()) continue;
        const double target = areas(river.TaskIndex);
        // Besides dropping a meaningless line, this keeps the division below from dividing by
        // zero.
        if (target == 0.0) continue;
        // A ResultArea of 30 against a target of 120 gives 25.0 %.
        const double share = river.ResultArea / target * 100.0;
        AddLabelValue(document, 40, river.Name, FormatNumber7(share, QStringLiteral("0.0")) + QStringLiteral(" %"), 0,
                      false);
    }

    document += kPar;
    AddHeading(document, QStringLiteral("Effecten"));
    Printdetails(document, values.retentionLines, scope.traject, textFile, detailsRequested);

    // The headings wait for the first branch that qualifies, so a scope without such branches gets
    // no empty table.
    bool headed = false;
    const QStringList tasks{"", "Taak", "Taak", "Debiet", "Debiet"};
    const QStringList ends{"", "Bovenrand", "Benedenrand", "Bovenrand", "Benedenrand"};
    const QStringList units{"Riviertak", "(m³/s)", "(m³/s)", "(m³/s)", "(m³/s)"};
    // The three heading rows are fitted together, so one set of columns serves them and the data
    // rows. The lists must keep five entries each, in the order of the cells added below.
    const TableColumns columns = FitHeaders({{31, 11, 11, 11, 11}, {false, true, true, true, true}}, {tasks, ends, units});
    for (int32_t i = first; i <= last; ++i) {
        const auto b = static_cast<int16_t>(i);
        // The excluded branch numbers are left out whatever the scope is, even when the report is
        // about such a branch.
        if (skippedInDischarges(i) || !RiverIsInArea(b, scope.branches)) continue;
        if (!headed) {
            document += QStringLiteral("\\par \\par \\par ");
            AddSubHeading(document, QStringLiteral("Debieten"));
            AddTableRow(document, columns, tasks, 0);
            AddTableRow(document, columns, ends, 0);
            AddTableHeader(document, columns, units, 0);
            headed = true;
        }
        // The four values follow the heading columns: the task at the upper and lower end of the
        // branch, then the discharge at the upper and lower end.
        const double q1 = QTaskUpward(b);
        const double q2 = QTaskDownward(b);
        const double q3 = QUpward(b);
        const double q4 = QDownward(b);
        const QString f = QStringLiteral("0.");
        AddTableRow(document, columns,
                    {gudtRivers(i).Name, FormatNumber7(q1, f), FormatNumber7(q2, f), FormatNumber7(q3, f),
                     FormatNumber7(q4, f)},
                    0);
    }
}

// Writes a section for each named branch in scope: its dike figures, then its projects as a table,
// then a legend of the project types used. The dike figures are read from `values.dikes` by branch
// number, and nothing is calculated here.
void AddBranchDetails(QString& document, const ReportScope& scope, const ReportValues& values)
{
    const DikeTables& d = values.dikes;
    const int32_t first = glngFirstRiverID;
    const int32_t last = LastRiverID();
    for (int32_t i = first; i <= last; ++i) {
        const RiverRecord& river = gudtRivers(i);
        if (river.Name.isEmpty()) continue;
        const auto b = static_cast<int16_t>(i);
        bool inScope = false;
        switch (scope.type) {
        case ALL: inScope = true; break;
        // Only the branch number counts here; `scope.branches` is not consulted for a single
        // branch.
        case BRANCH: inScope = i == scope.id; break;
        // A branch also belongs to an area when only its dikes do. With a left length of 0 and a
        // right length of 2.5 for the area's key, it is reported even if it is not among the
        // scope's branches.
        case AREA:
            inScope = RiverIsInArea(b, scope.branches) || GetDikeLengthSum(b, QStringLiteral("L"), scope.key) > 0
                || GetDikeLengthSum(b, QStringLiteral("R"), scope.key) > 0;
            break;
        default: inScope = RiverIsInArea(b, scope.branches); break;
        }
        if (!inScope) continue;

        document += QStringLiteral(" \\par ");
        AddHeading(document, QStringLiteral("Details voor tak"), QStringLiteral(" '") + rtfEscape(river.Name) + QLatin1Char('\''));
        document += QStringLiteral(" \\par ");
        // The unit is read as UTF-8 because one of the units holds a euro sign; the number format
        // is plain ASCII.
        auto dike = [&](const char* label, float v, const char* format, const char* unit) {
            AddLabelValue(document, 52, QString::fromUtf8(label),
                          FormatNumber7(v, QString::fromLatin1(format)) + QString::fromUtf8(unit), 3, false);
        };
        auto undetermined = [&] { AddLabelValue(document, 52, QStringLiteral(" "), QStringLiteral("onbepaald"), 3, false); };
        // For a traject the dike figures are not given per branch: both headings stay, each
        // followed by "onbepaald" in place of numbers.
        if (scope.type == TRAJECT) {
            AddSubHeading(document, QStringLiteral("Instabiele dijklengte op deze tak"));
            undetermined();
            document += kPar;
            AddSubHeading(document, QStringLiteral("Kosten stabilisering dijken op deze tak"));
            undetermined();
        } else {
            if (scope.type != AREA) AddSubHeading(document, QStringLiteral("Instabiele dijklengte op deze tak"));
            dike("Links ", d.UnstableLengthLeft(i), "0.0", " km");
            dike("Rechts", d.UnstableLengthRight(i), "0.0", " km");
            document += kPar;
            AddSubHeading(document, scope.type == AREA
                                        ? QStringLiteral("Kosten stabilisering dijken op deze tak (binnen beheersgebied)")
                                        : QStringLiteral("Kosten stabilisering dijken op deze tak"));
            dike("Links ", d.StabilisingCostsLeft(i), "0.00", " M€");
            dike("Rechts", d.StabilisingCostsRight(i), "0.00", " M€");
        }
        document += QStringLiteral(" \\par ");

        // The branch's projects and the legend of their types.
        bool started = false;
        // Collected anew for each branch, so a legend explains only the types in the table above
        // it.
        std::set<int> usedTypes;
        const TableColumns table{{20, 40, 17, 4, 2}, {false, false, true, true, false}};
        if (gudtProjects.isDimensioned()) {
            for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
                const ProjectRecord& project = gudtProjects(p);
                // Being in scope is not enough: a project is listed only under the branch whose
                // number it carries, so it can't turn up in two sections.
                if (!ProjectInScope(p, scope) || project.RiverID != i) continue;
                // The introduction and the column headings are written with the first project
                // found. `started` also decides below whether a legend follows.
                if (!started) {
                    started = true;
                    QStringList intro;
                    if (scope.type == AREA)
                        intro = {"Projecten in het inrichtingsalternatief op deze tak (binnen beheersgebied).",
                                 "Projecten met aanduiding ex tellen niet mee in de kosten en overige effecten,",
                                 "zij worden niet gefinancieerd door de ZRV."};
                    else if (scope.type == TRAJECT)
                        intro = {"Projecten in het inrichtingsalternatief op dit traject. Projecten met",
                                 "aanduiding ex tellen niet mee in de kosten en overige effecten,",
                                 "zij worden niet gefinancieerd door de ZRV."};
                    else
                        intro = {"Projecten in het inrichtingsalternatief op deze tak. Projecten met",
                                 "aanduiding ex tellen niet mee in de kosten en overige effecten,",
                                 "zij worden niet gefinancieerd door de ZRV."};
                    for (const QString& t : intro) AddSubHeading(document, t);
                    AddTableHeader(document, table, {"Code", "Naam", "Km's", "Type", ""}, 0);
                }
                // A type outside the type table only misses its legend line.
                usedTypes.insert(project.Type);
                // The two ends are compared as formatted text, not as numbers. Ends of 900.02 and
                // 900.04 both become 900.0 and are printed once, while 900 and 902.5 give a range
                // from 900.0 to 902.5.
                const QString from = km(project.BeginKm);
                const QString to = km(project.EndKm);
                const QString kmText = (from == to ? from : from + QLatin1Char('-') + to) + QStringLiteral(" (")
                    + project.Side + QLatin1Char(')');
                AddTableRow(document, table,
                            {project.Code, project.Name, kmText, QString::number(project.Type),
                             ProjectExcluded(p) ? QStringLiteral("ex") : QString()},
                            0);
            }
        }
        // Without projects there is nothing to explain, so the legend is skipped and the next
        // branch follows.
        if (!started) continue;
        document += QStringLiteral("\\par \\par \\par ");
        const TableColumns legend{{3, 1, 30}, {true, false, false}};
        AddTableHeader(document, legend, {"", "", "Legenda projecttypen"}, 40);
        // With no descriptions loaded the upper limit is 0 and the loop does not run, so the
        // array's lower bound is never asked for while it is undimensioned.
        const int32_t maxType = gstrTypeDescriptions.isDimensioned() ? gstrTypeDescriptions.UBound() : 0;
        for (int32_t k = 1; k <= maxType; ++k) {
            // Walking the numbers upwards puts the legend in type order, whatever order the
            // projects had. Types below 1 or above the table's upper bound are never reached.
            if (!usedTypes.count(k) || k < gstrTypeDescriptions.LBound()) continue;
            const QString description = gstrTypeDescriptions(k);
            // A type with a blank description gets no legend line, though its number still stands
            // in the project table.
            if (description.trimmed().isEmpty()) continue;
            AddTableRow(document, legend, {QString::number(k), QStringLiteral(":"), description}, 40);
        }
    }
}

// Writes the optional note for foreign users and then the disclaimers, set apart by empty
// small-text lines.
void AddClosingTexts(QString& document)
{
    AddParagraph(document, QString());
    AddParagraph(document, QString());
    AddSmallText(document, QString());
    const QString note =
        LangFormat(TranslateStr(QStringLiteral("NON-DUTCH USERS%1")), {QStringLiteral("\r\n\r\n")});
    // The Dutch key doubles as a marker: if the text still begins with "NON-" after translation,
    // no note was supplied and nothing is written. A translation that itself starts with those
    // four characters is dropped too.
    if (note.left(4) != QLatin1String("NON-")) AddSmallText(document, note);
    AddSmallText(document, QString());

    // The first text is translated while %1 is still in it and gets the version afterwards, so the
    // lookup does not depend on the version number. The others are passed on as they stand.
    const QString disclaimers[] = {
        LangFormat(TranslateStr(QStringLiteral(
                       "Vlietkompas versie %1 geeft een overzicht van alle mogelijke maatregelen die in het "
                       "ontwerpproces van de planologische kernbeslissing tot en met deel 1 van juni 2005 zijn "
                       "bestudeerd. Het basispakket van het voorkeursalternatief bevat de maatregelen zoals die in "
                       "juni 2005 bekend waren; de kostenraming wijkt daardoor enigszins af van eerdere ramingen.")),
                   {programVersionText()}),
        QStringLiteral(
            "De maatregelen zijn gebaseerd op verschillende studies, die verschillen in stadium van uitwerking en "
            "detail. De (waterstands)effecten kunnen daardoor afwijken van eerder gerapporteerde waarden. De "
            "waterstandseffecten in de vlietkompas zijn een indicatie; of de taakstelling wordt gehaald, blijkt uit "
            "de effecten berekend met de twee hydraulische modellen van opdrachtgever en opsteller."),
        QStringLiteral(
            "Ook de kostenramingen verschillen in uitwerking. Alleen de maatregelen van de basispakketten en van het "
            "basis-voorkeursalternatief in deel 1 van de beslissing zijn volgens de vaste methode van de "
            "opdrachtgever geraamd. De ramingen in de vlietkompas bevatten geen bestuurlijke keuzen en geen kosten "
            "van planstudies tot en met 2006. Alle maatregelen buiten een pakket zijn globaler geraamd, zodat de "
            "kosten niet altijd vergelijkbaar zijn. Zelf samengestelde pakketten krijgen daardoor een raming van de "
            "totale kosten die afwijkt van een raming volgens de vaste methode."),
        QStringLiteral(
            "De effecten van de maatregelen in de vlietkompas zijn vermeld ten opzichte van de huidige situatie. De "
            "effecten in het MER zijn vermeld ten opzichte van de autonome ontwikkeling. Hierdoor kunnen verschillen "
            "ontstaan."),
        QStringLiteral(
            "De landschapsbeelden van de maatregelen kunnen gedetailleerder zijn dan in de planologische beslissing "
            "van het rivierenprogramma. Het zijn voorbeeldontwerpen, nodig om de mogelijke effecten en kosten te "
            "bepalen; in de vervolgprocedures (plan- en ontwerpfase, na vaststelling van de beslissing) worden de "
            "maatregelen opnieuw ontworpen."),
        QStringLiteral("Aan de vlietkompas kunnen geen rechten worden ontleend."),
    };
    // Taken from the array itself, so a disclaimer can be added or removed without touching the
    // loop.
    const int count = static_cast<int>(std::size(disclaimers));
    for (int k = 0; k < count; ++k) {
        AddSmallText(document, disclaimers[k]);
        // Empty lines go between the texts but not after the last: six disclaimers get five of
        // them.
        if (k + 1 < count) AddSmallText(document, QString());
    }
}

} // namespace report
