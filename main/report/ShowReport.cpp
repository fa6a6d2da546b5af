/*
 * Builds one report from start to finish: it opens a temporary companion file, checks type and id,
 * resolves the scope, recomputes the branches, collects the values, assembles one RTF string and
 * hands it to the viewer. Later stages use what earlier ones left, partly in locals such as scope
 * and values and partly in globals, so their order is fixed. From the scope on, the stages run
 * through a wrapper whose false result ends the run. A local object undoes the file and the
 * printer on each exit, and the entry point absorbs only ReportAbandoned.
 */
#include "main/report/ShowReport.h"

#include "main/report/PrintDetails.h"
#include "main/report/ReportDocument.h"
#include "main/report/ReportHeader.h"
#include "main/report/ReportTrace.h"
#include "main/report/ReportWindows.h"
#include "main/hydro/Hydro.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"
#include "main/shell/Utilities.h"

#include "forms/Application.h"
#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/FileSystem.h"

#include <QFile>

namespace report {

using shell::LangFormat;
using shell::TranslateStr;

namespace {

// The companion file: created exclusively, closed and deleted on every way
// out of the report, and the viewer's printer given back. Also when the
// program ends while the report is shown (the session ends, the display
// goes away): the way out is then never reached.
class ReportRun {
public:
    // Each part is undone only if it was reached: number 0 means that no file was opened, an empty
    // path that there is nothing to delete. Closing precedes removal, because Windows refuses to
    // delete an open file.
    ~ReportRun()
    {
        if (fileNumber_ > 0 && vb::IsOpen(fileNumber_)) vb::Close(fileNumber_);
        if (!path_.isEmpty()) {
            QFile::remove(path_);
            forms::forgetAtProgramEnd(path_);
        }
        if (printerTarget_) reportWindows().viewer().releasePrinterTarget();
    }
    bool open()
    {
        path_ = TempFilename(QStringLiteral("VMR"));
        if (path_.isEmpty()) return false;
        // Registered before the file is opened, so a failing Open or a program end halfway already
        // finds the path on the list.
        forms::removeAtProgramEnd(path_);
        fileNumber_ = vb::FreeFile();
        vb::Open(path_, vb::OpenMode::Output, fileNumber_);
        return true;
    }
    void close()
    {
        if (fileNumber_ > 0 && vb::IsOpen(fileNumber_)) vb::Close(fileNumber_);
    }
    int fileNumber() const { return fileNumber_; }
    const QString& path() const { return path_; }
    void printerTargetSet() { printerTarget_ = true; }

private:
    QString path_;
    int fileNumber_ = 0;
    bool printerTarget_ = false;
};

void exclamation(const QString& text) { forms::MsgBox(text, forms::vbExclamation, shell::programTitle()); }

// Serves the trace only. run() has rejected types outside ALL to TRAJECT by then, so the default
// case stands for ALL.
const char* typeName(int32_t type)
{
    switch (type) {
    case BRANCH: return "BRANCH";
    case AREA: return "AREA";
    case TRAJECT: return "TRAJECT";
    default: return "ALL";
    }
}

void run(int32_t Type, bool ShowViewer, int32_t ID)
{
    traceEmpty();
    trace({QStringLiteral("ShowReport")});
    trace({QStringLiteral("     ID                = "), ID});

    ReportRun report;
    if (!report.open()) return;

    if (Type < ALL || Type > TRAJECT) {
        trace({QStringLiteral("     Type              = "), Type});
        exclamation(LangFormat(TranslateStr(QStringLiteral("Fout: ongeldig type rapport (%1) in %2!")),
                               {Type, QStringLiteral("ShowReport")}));
        return;
    }
    trace({QStringLiteral("     Type              = ") + QLatin1String(typeName(Type))});
    // Tested for BRANCH only, since for an area or trajectory ID is a position in a list and has
    // nothing to do with branch numbers.
    if (Type == BRANCH && ID > kLastSingleBranchID) {
        exclamation(LangFormat(TranslateStr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !")),
                               {QStringLiteral("ShowReport")}));
        return;
    }

    // Every later step reads what the earlier ones left; a failing step goes
    // to the common reporter (Abort leaves the report, the clean-up runs).
    auto step = [](const std::function<void()>& body) { return shell::runReported(QStringLiteral("ShowReport"), body); };
    ReportViewer& viewer = reportWindows().viewer();
    // Read once, so that both sections that depend on it follow the same choice.
    const bool details = reportWindows().detailsRequested();

    ReportScope scope;
    if (!step([&] { scope = ResolveScope(Type, ID); })) return;
    // Indexed by Type itself, so entry 0 is a filler. The opening quote here is closed after the
    // name: type 4 with the name Waal gives ;Traject 'Waal' as the first line of the companion
    // file.
    static const char* const scopeLines[] = {";All", ";All", ";River '", ";Area '", ";Traject '"};
    if (!step([&] {
            vb::Print(report.fileNumber(),
                      {Type == ALL ? QStringLiteral(";All")
                                   : QString::fromLatin1(scopeLines[Type]) + scope.name + QLatin1Char('\'')});
        }))
        return;
    trace({QStringLiteral("     Area              = ") + scope.name});
    trace({QStringLiteral("     AreaCode          = ") + scope.key});

    if (!step([&] { SplitTask(0); })) return;
    // All ordinary branches are recomputed, even for a report on one branch; the scope is first
    // applied to the values in CollectReportValues.
    for (int32_t b = glngFirstRiverID; b <= LastRiverID(); ++b)
        if (!step([&] { ComputeRiverDataResults(gudtRivers(b).TaskIndex, static_cast<int16_t>(b)); })) return;

    ReportValues values;
    if (!step([&] {
            values = CollectReportValues(scope);
            viewer.setBodyFontSize(9);
        }))
        return;
    GroupWarnings warnings{};
    if (!step([&] { warnings = GroupWarningFlags(); })) return;
    if (!step([&] {
            QString header;
            if (FindHeaderFile(header))
                viewer.loadHeaderFile(header);
            else
                viewer.setHeaderRtf(GeneratedHeaderRtf());
        }))
        return;

    QString document;
    AddProlog(document);
    if (!step([&] { AddGeneralSection(document, scope, warnings); })) return;
    if (!step([&] { AddTargetsEffectsDischarges(document, scope, values, report.fileNumber(), details); })) return;
    // Without details the condition is false before the step is tried, so the run simply continues
    // with the closing texts.
    if (details && !step([&] { AddBranchDetails(document, scope, values); })) return;
    if (!step([&] { AddClosingTexts(document); })) return;
    document += QLatin1Char('}');

    if (!step([&] {
            viewer.setBodyRtf(document);
            viewer.setPrinterTarget();
            // Set only after setPrinterTarget has returned; if setBodyRtf fails first, the
            // destructor has no printer to release.
            report.printerTargetSet();
        }))
        return;
    // Closed before the viewer gets the path, so that what it reads is complete.
    report.close();
    viewer.setLocked(true);
    viewer.setASCIIFile(report.path());
    if (ShowViewer) {
        const int32_t pointer = forms::MousePointer();
        forms::setMousePointer(forms::vbDefault);
        // The result is dropped on purpose: the pointer must be put back also when showing the
        // viewer failed.
        step([&] { viewer.showModal(); });
        forms::setMousePointer(pointer);
    } else {
        step([&] { viewer.PrintAltInfo(); });
    }
    trace({QStringLiteral("End of ShowReport")});
    traceEmpty();
}

} // namespace

void ShowReport(int32_t Type, bool ShowViewer, int32_t ID)
{
    try {
        run(Type, ShowViewer, ID);
    } catch (const ReportAbandoned&) {
        // The details have shown why; the clean-up has run.
    }
}

} // namespace report
