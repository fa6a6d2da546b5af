// The program's windows as a user who chose English sees them: every text
// that a window or a message puts through the language object has an
// English text in the program's language file. The program collects the
// texts it meets; those the file lacks are written to the unknown-strings
// file, which must hold nothing but names, codes and units. A picture of
// each window is kept under pictures/ for a person to look at.
#include "main/data/frmReference.h"
#include "main/data/frmSelectAlt.h"
#include "main/data/ScenarioData.h"
#include "main/dialogs/frmAbout.h"
#include "main/dialogs/frmAltInfo.h"
#include "main/dialogs/frmColumnSettings.h"
#include "main/dialogs/frmEditGroup.h"
#include "main/dialogs/frmEffect.h"
#include "main/dialogs/frmLogin.h"
#include "main/report/ReportHeader.h"
#include "main/hydro/frmSelectRiver.h"
#include "main/mainwindow/frmMain.h"
#include "main/score/frmAltScore.h"
#include "main/score/frmScoreTable.h"
#include "main/shell/frmOptions.h"
#include "main/shell/frmProgress.h"
#include "main/shell/frmSetScale.h"
#include "main/shell/frmSplash.h"
#include "main/shell/frmVisualisation.h"
#include "main/shell/Text.h"
#include "main/testsupport/StagedStart.h"
#include "main/testsupport/WindowChecks.h"

#include "forms/CommonDialogs.h"
#include "forms/FlexGrid.h"
#include "forms/PrintSetup.h"
#include "forms/Form.h"
#include "forms/RichTextBox.h"
#include "vb/Codec.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <functional>

namespace {

// Texts the program meets that read the same in English: the program's and
// the company's names, codes, units, the names of rivers and places, and the
// texts of windows designed in English.
const QStringList kSameInEnglish = {
    // names and codes
    "Vlietkompas", "Ferwold Labs", "Borlaf", "ZRV", "HNT", "ID", "Code", "STATE", "Type", "Km", "Score",
    "Nederlands", "English", "RET_VOLUME_EXCL", "ex", "header", "details",
    // areas
    "Bovenrivieren", "Benedenrivieren",
    // units
    "ha", "km", "m", "m3/s", "(m\u00b3/s)", "M\u20ac", "M\u20ac/m", "Max.|effect",
    // rivers, branches and areas
    "Boven-Rijn", "Pannerdensch Kanaal", "Waal", "IJssel", "Neder-Rijn", "Maas", "IJsseldelta", "Zwarte Meer",
    "Zwarte Water", "Overijsselse Vecht", "Lek", "Merwede", "Bergsche Maas",
    // windows designed in English, and placeholders their code replaces
    "OK", "&OK", "&Cancel", "&Password:", "Company", "Version", "Layer0", "Status0", "Type0",
    "details about type and area",
    "&1", "&2", "&3", "&4",
    // the column letters of the dike information
    "L         R        L        R          L          R        L        R          L          R",
};

// Texts that code makes from a designed placeholder or from data and a
// unit, the same in English.
const QStringList kSameInEnglishPatterns = {
    QStringLiteral("^Bewerk lijst \\d+$"),         // designed group items, set anew in the language
    QStringLiteral("^\\d+ \\[m3/s\\] extra$"),     // the target buttons
    QStringLiteral(" tarnel version$"),             // the study's name before the translated word
    QStringLiteral("(?i)^details "),                // the translated word before a score row's name
    QStringLiteral("^Vlietkompas [\\d.]+$"),         // the program and its version
    QStringLiteral("^[\\d.,]+-[\\d.,]+ \\([LRB]\\)$"), // a measure's kilometres and bank
};

// One line per text, for a readable failure.
std::string lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

// The unknown-strings file's texts, in the order written.
QStringList readUnknowns(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    static const QRegularExpression record(QStringLiteral(R"re(^\d+,"([^"]*)")re"));
    for (const QString& line : vb::fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = record.match(line);
        if (m.hasMatch()) out << m.captured(1);
    }
    return out;
}

// Each English text of the file, and each key text with placeholders, as a
// pattern in which %1, %2, ... stand for anything: a window text made from a
// format (a caption with the branch's name, say) is met as a key when the
// window is translated once more; the format itself has its entry.
QList<QRegularExpression> translatedPatterns(const QString& lngFile)
{
    QList<QRegularExpression> out;
    QFile f(lngFile);
    if (!f.open(QIODevice::ReadOnly)) return out;
    static const QRegularExpression item(QStringLiteral(R"re(^\d+,"([^"]*)","([^"]*)","([^"]*)"$)re"));
    static const QRegularExpression token(QStringLiteral("%\\d+"));
    for (const QString& line : vb::fromCp1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const auto m = item.match(line);
        if (!m.hasMatch()) continue;
        const QString english = m.captured(3).isEmpty() ? m.captured(1) : m.captured(3);
        for (const QString& text : {english, m.captured(1)}) {
        if (text != english && !text.contains(token)) continue;
        QString pattern;
        qsizetype at = 0;
        for (const auto& t : token.globalMatch(text)) {
            pattern += QRegularExpression::escape(text.mid(at, t.capturedStart() - at)) + QStringLiteral(".*");
            at = t.capturedEnd();
        }
        pattern += QRegularExpression::escape(text.mid(at));
        out << QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        }
    }
    for (const QString& p : kSameInEnglishPatterns) out << QRegularExpression(p);
    return out;
}

class EnglishTextsTest : public StagedStart {
protected:
    void SetUp() override
    {
        StagedStart::SetUp();
        ASSERT_TRUE(useSourceLanguageFile(dir.path()));
        // The report headers of both languages, beside the program.
        for (const char* header : {"header200.rtf", "header_en200.rtf"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VK_SOURCE_ROOT "/data/") + header, dir.path() + "/bin/" + header));
        RegSetDWord(HKEY_CURRENT_USER, gstrRegKey, "Language", 2);
        CreateAllObjects();
        prompts.acceptDefaults();
        ASSERT_TRUE(InitApplication(QString()));
        ASSERT_TRUE(gobjLanguage);
        ASSERT_EQ(gobjLanguage->Index(), 2) << gobjLanguage->LastError().toStdString();
        ASSERT_TRUE(gobjLanguage->CollectUnknownStrings());
        main = MainWindow();
        shell::TranslateForm(main.get());
    }
    void TearDown() override
    {
        main.reset();
        StagedStart::TearDown();
    }

    // Shows the window and keeps its picture. A window that the program
    // translates whole must show no text in Dutch that the file translates;
    // controls whose texts come from the database (named in `dataControls`)
    // show them as stored. Windows that translate only the texts their code
    // sets are checked through the collected texts alone.
    void look(forms::Form& w, const QString& name, const QStringList& dataControls = {})
    {
        SCOPED_TRACE(name.toStdString());
        if (!w.isVisible()) w.Show(forms::vbModeless);
        QCoreApplication::processEvents();
        testsupport::keepPicture(&w, name + QStringLiteral("-en"));
        // The English texts fit their controls.
        EXPECT_EQ(lines(forms::clippedControls(&w)), "");
        // Each access key names one button (the English texts are ours;
        // the column settings keep their Dutch design, whose "Alles
        // &Onzichtbaar" and "&OK" share the O).
        QStringList shared = testsupport::sharedAccessKeys(&w);
        shared.removeAll(QStringLiteral("o: Alles &Onzichtbaar, &OK"));
        EXPECT_EQ(lines(shared), "");
        if (!w.Translatable()) return;
        QStringList left;
        for (const QString& t : testsupport::untranslatedTexts(&w))
            if (std::none_of(dataControls.begin(), dataControls.end(), [&](const QString& c) { return t.startsWith(c); }))
                left << t;
        EXPECT_EQ(lines(left), "");
    }

    // Runs a step that may ask the user something; the questions' texts are
    // collected like any other.
    void quietly(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const forms::ProgramEnded&) {
            ADD_FAILURE() << "the program ended";
        }
    }

    // The collected texts that the language file lacks and that are not
    // names, codes, units or the product of a translation.
    QStringList untranslated()
    {
        const QString file = dir.path() + "/unknowns.lng";
        gobjLanguage->SaveUnknownStrings(file);
        const auto patterns = translatedPatterns(dir.path() + "/bin/Vlietkompas.lng");
        QSet<QString> names = dataTexts;
        for (const QString& s : kSameInEnglish) names.insert(s.toCaseFolded());
        for (int32_t i = gudtProjects.LBound(); i <= gudtProjects.UBound(); ++i)
            names << gudtProjects(i).Code.toCaseFolded() << gudtProjects(i).Name.toCaseFolded();
        for (int32_t i = gudtRivers.LBound(); i <= gudtRivers.UBound(); ++i) names << gudtRivers(i).Name.toCaseFolded();
        for (int32_t i = gudtCities.LBound(); i <= gudtCities.UBound(); ++i) names << gudtCities(i).Name.toCaseFolded();
        for (int i = 1; i <= gcolTrajects.Count(); ++i) names << gcolTrajects.Item(i).toCaseFolded();
        for (const auto& g : gudtGroups) names << g.GroupName.toCaseFolded();
        for (int32_t b = gudtTasks.LBound(); b <= gudtTasks.UBound(); ++b)
            for (int32_t t = 0; t <= gudtTasks(b).LastTaskIndex; ++t) names << gudtTasks(b).Name(t).toCaseFolded();
        static const QRegularExpression letter(QStringLiteral("\\p{L}"));
        QStringList out;
        for (const QString& text : readUnknowns(file)) {
            if (!text.contains(letter) || names.contains(text.toCaseFolded())) continue;
            // A document in a text box (the report in its viewer) is met
            // whole when its window is translated: content, not a text.
            if (text.contains(QLatin1Char('\n')) || text.contains(QChar::ParagraphSeparator)) continue;
            if (std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.match(text).hasMatch(); }))
                continue;
            out << text;
        }
        return out;
    }

    std::shared_ptr<frmMain> main;
    // Texts of the database that windows showed.
    QSet<QString> dataTexts;
};

TEST_F(EnglishTextsTest, EveryWindowAndItsMessagesAreInEnglish)
{
    // The branch on screen, as at the end of the start.
    quietly([&] { main->selectRiverEntry(gintCurrentRiver - glngFirstRiverID); });
    // The branches and areas by their names in the database.
    for (int i = 0; i < main->cboRiver->count(); ++i) dataTexts << main->cboRiver->itemText(i).toCaseFolded();
    look(*main, QStringLiteral("frmMain"), {QStringLiteral("cboRiver")});
    // The language switch translates every open window once more.
    quietly([&] { main->ChangeLanguage(false); });
    look(*main, QStringLiteral("frmMain-switched"), {QStringLiteral("cboRiver")});

    {
        frmSplash w;
        w.Load();
        w.Translate();
        look(w, QStringLiteral("frmSplash"));
        w.Unload();
    }
    {
        frmProgress w;
        w.Load();
        w.lblProgress->setText(shell::TranslateStr(QStringLiteral("Bezig met het aanmaken van de scoretabel voor alle projecten")));
        look(w, QStringLiteral("frmProgress"));
        w.Unload();
    }
    {
        // The program's own progress window, tried when the program starts
        // (before the user's language is read), shows in that language.
        frmProgress& w = shell::progressWindow();
        w.Show(forms::vbModeless);
        EXPECT_EQ(w.lblPatience->text(), "Please wait.");
        w.Unload();
    }
    {
        frmSetScale w;
        look(w, QStringLiteral("frmSetScale"));
        w.Unload();
    }
    {
        frmVisualisation w;
        look(w, QStringLiteral("frmVisualisation"));
        w.Unload();
    }
    {
        frmOptions w(nullptr, [] {});
        w.Load();
        // The type boxes show the types' descriptions as the database holds them.
        look(w, QStringLiteral("frmOptions"), {QStringLiteral("chkType")});
        w.Unload();
    }
    {
        frmSelectRiver w;
        w.Load();
        look(w, QStringLiteral("frmSelectRiver"));
        w.Unload();
    }
    {
        frmReference w;
        w.setDatabase(gdbReference);
        w.Load();
        // The references as the database describes them.
        for (int i = 0; i < w.lstReference->count(); ++i) dataTexts << w.lstReference->item(i)->text().toCaseFolded();
        look(w, QStringLiteral("frmReference"), {QStringLiteral("lstReference")});
        w.Unload();
    }
    for (bool readOnly : {true, false}) {
        frmSelectAlt w;
        w.setReadOnly(readOnly);
        quietly([&] { w.setDatabase(gdbAlternatives); });
        look(w, readOnly ? QStringLiteral("frmSelectAlt-open") : QStringLiteral("frmSelectAlt-save"));
        w.Unload();
    }
    {
        frmAbout w;
        w.Load();
        quietly([&] { w.StartSysInfo(); });
        look(w, QStringLiteral("frmAbout"));
        w.Unload();
    }
    {
        frmLogin w;
        w.setLanguageObject(gobjLanguage);
        look(w, QStringLiteral("frmLogin"));
        w.Unload();
    }
    {
        frmColumnSettings w;
        quietly([&] { w.Load(); });
        look(w, QStringLiteral("frmColumnSettings"));
        w.Unload();
    }
    {
        frmEditGroup w;
        w.Load();
        quietly([&] { w.setGroupID(1); });
        look(w, QStringLiteral("frmEditGroup"));
        w.Unload();
    }
    for (int action : {1, 2}) {
        frmEffect& w = EffectWindow();
        w.setAction(action);
        look(w, action == 1 ? QStringLiteral("frmEffect-report") : QStringLiteral("frmEffect-score"));
        w.Hide();
    }
    {
        frmAltScore& w = AltScoreWindow();
        quietly([&] { w.Show(forms::vbModeless); });
        look(w, QStringLiteral("frmAltScore"));
        quietly([&] { w.cmdSelect_Click(); });
        w.Hide();
    }
    {
        // A table over a stored alternative for the whole area, as the
        // builder makes it: its menu, buttons and every header and cell in
        // English and whole (the current situation's header has three lines).
        quietly([&] { main->SaveAlternative(true, QStringLiteral("Plan B Waal"), QString(), -1); });
        frmAltScore& builder = AltScoreWindow();
        quietly([&] { builder.Show(forms::vbModeless); });
        ASSERT_GE(builder.lstAltern->count(), 1);
        builder.Hide();
        for (int i = 0; i < builder.lstAltern->count(); ++i) builder.lstAltern->item(i)->setSelected(true);
        builder.setReportType(1);
        QStringList cut;
        bool seen = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            frmScoreTable& t = ScoreTableWindow();
            if (!t.isVisible() || seen) return;
            seen = true;
            look(t, QStringLiteral("frmScoreTable"));
            cut = testsupport::cutGridCells(*t.grdScoreTable);
            t.Hide();
        });
        watch.start();
        quietly([&] { builder.cmdOK_Click(); });
        watch.stop();
        EXPECT_TRUE(seen) << "the table was shown";
        EXPECT_EQ(lines(cut), "");
        EXPECT_EQ(ScoreTableWindow().mnuFile->title(), "&File");
        EXPECT_EQ(ScoreTableWindow().cmdPrint->text(), "&Print");
    }
    {
        forms::PrinterSetupDialog w;
        w.Load();
        // Printers and paper sizes by their own names.
        for (QComboBox* box : {w.cboPrinter, w.cboSize})
            for (int i = 0; i < box->count(); ++i) dataTexts << box->itemText(i).toCaseFolded();
        look(w, QStringLiteral("frmPrinterSetup"), {QStringLiteral("cboPrinter"), QStringLiteral("cboSize")});
        w.Unload();
    }
    {
        // The chart's picture export asks in English.
        forms::DialogRecorder dialogs;
        dialogs.cancel();
        quietly([&] { main->SaveGraph(); });
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records()[0].file.title, "Export chart");
        EXPECT_TRUE(dialogs.records()[0].file.filter.startsWith("PNG picture (*.png)|*.png"))
            << dialogs.records()[0].file.filter.toStdString();
    }
    {
        // The report of the whole area in the viewer, which shows itself
        // modally: closed once it is up, then looked at.
        quietly([&] {
            QTimer::singleShot(0, [] { AltInfoWindow().Hide(); });
            main->ShowReport(1, true, -1);
        });
        frmAltInfo& w = AltInfoWindow();
        quietly([&] { w.Show(forms::vbModeless); });
        look(w, QStringLiteral("frmAltInfo"));
        // The English report's header comes from the English header file.
        QString header;
        EXPECT_TRUE(report::FindHeaderFile(header));
        EXPECT_TRUE(header.endsWith(QStringLiteral("/header_en200.rtf"))) << header.toStdString();
        EXPECT_TRUE(w.rtxHeader->toPlainText().contains(QStringLiteral("Report of an alternative")))
            << w.rtxHeader->toPlainText().toStdString();
        w.Hide();
    }

    EXPECT_EQ(lines(untranslated()), "");
}

} // namespace
