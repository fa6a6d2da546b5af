// The metadata reader, the category splitter and the formula evaluator.
#include "DataFixture.h"

#include "vb/Conversion.h"

using vb::Variant;

// Checks how category keys are split, how Null values get typed defaults, how formulas over
// metadata rows are evaluated and how those rows are read from the database. The code under test
// hands its results over in globals, so the tests fill or read gudtSpreadData, gudtProjects and
// gstrCatPart directly. The database tests change a copy with mutate, open it and then call the
// reader. Errors surface in three ways: as a thrown vb::Error, as a recorded prompt, or as an end
// of the program that ends() reports.
TEST(SplitCategory, PartsAndTrimming)
{
    struct Case { const char* text; const char* trimmed; std::vector<const char*> parts; };
    const Case cases[] = {
        {"1", "1", {"1"}},
        {"2.3.1", "2.3.1", {"2", "3", "1"}},
        {" 3. 2", "3. 2", {"3", "2"}},          // blanks after a dot are skipped
        {"3 .2", "3 .2", {"3 ", "2"}},          // blanks before a dot stay
        {"1..2", "1..2", {"1", ".2"}},
        {"1.2.", "1.2.", {"1", "2", "2."}},     // a final dot does not end a part
        {"", "", {""}},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int16_t count = 0;
        // The text is trimmed in place, the number of parts comes back through count and the parts
        // land in gstrCatPart from index 1.
        SplitCategory(text, count);
        EXPECT_EQ(text, QString::fromLatin1(c.trimmed)) << c.text;
        ASSERT_EQ(count, static_cast<int16_t>(c.parts.size())) << c.text;
        for (size_t k = 0; k < c.parts.size(); ++k)
            EXPECT_EQ(gstrCatPart[k + 1], QString::fromLatin1(c.parts[k])) << c.text << " part " << k + 1;
    }
    QString many = QStringLiteral("1").repeated(1);
    // One part plus 64 more makes 65, which must raise an error instead of being written past the
    // fixed set of parts.
    for (int i = 0; i < 64; ++i) many += QStringLiteral(".1");
    int16_t count = 0;
    EXPECT_THROW(SplitCategory(many, count), vb::Error);
}

TEST(NullToDefault, TypedDefaults)
{
    const Variant null{vb::Null{}};
    // Type names are accepted with blanks around them and in lower or upper case.
    EXPECT_TRUE(NullToDefault(null, QStringLiteral(" dbl ")).sameAs(Variant(-999.99)));
    EXPECT_TRUE(NullToDefault(null, QStringLiteral("int")).sameAs(Variant(int16_t(0))));
    EXPECT_TRUE(NullToDefault(null, QStringLiteral("LNG")).sameAs(Variant(int16_t(0))));
    EXPECT_TRUE(NullToDefault(null, QStringLiteral("STR")).sameAs(Variant(QString())));
    // A type name without a default gives Empty, which differs from the Null that went in.
    EXPECT_TRUE(NullToDefault(null, QStringLiteral("date")).isEmpty());
    // The type name matters for Null alone: the number 5 is not turned into a string.
    EXPECT_TRUE(NullToDefault(Variant(5), QStringLiteral("STR")).sameAs(Variant(5)));
}

namespace {

// One project and metadata rows with the given Cat keys, values and formulas.
class Formulas : public DataFixture {
protected:
    struct Row { const char* cat; Variant value; const char* formula; };
    // Fills both arrays from index 1, because a row's metadata and its value are linked by sharing
    // one index. Index 0 is allocated but left at its defaults.
    void rows(std::initializer_list<Row> list)
    {
        const int n = static_cast<int>(list.size());
        gudtSpreadData.ReDim(0, n);
        gudtProjects.ReDim(0, 0);
        gudtProjects(0).MetaValues.ReDim(0, n);
        int k = 0;
        for (const Row& r : list) {
            ++k;
            gudtSpreadData(k).Cat = QString::fromLatin1(r.cat);
            gudtSpreadData(k).Calc_Spread = QString::fromLatin1(r.formula);
            gudtProjects(0).MetaValues(k) = r.value;
        }
    }
    // The third argument is what comes back when a formula holds marker words and no key, as the
    // RUNCOST check shows with 42.
    static Variant eval(const char* formula, Variant current = Variant(vb::Null{}))
    {
        return EvaluateFormula(QString::fromLatin1(formula), 0, current);
    }
};

} // namespace

TEST_F(Formulas, OperatorsGroupingAndInf)
{
    const Variant null{vb::Null{}};
    // Rows 1.3 and 1.4 supply a zero and a Null divisor. Keys 7.7 and 9.9 are left out on purpose,
    // to act as unknown operands.
    rows({{"1.1", Variant(6.0), ""}, {"1.2", Variant(3.0), ""}, {"1.3", Variant(0.0), ""}, {"1.4", null, ""},
          {"2.1", Variant(10.0), ""}, {"2.2", Variant(4.0), ""}, {"2.3", Variant(1.0), ""}, {"3.1", Variant(1.0), ""},
          {"3.2", Variant(2.0), ""}, {"3.3", Variant(3.0), ""}});
    struct Case { const char* formula; double value; };
    const Case cases[] = {
        {"1.1/1.2", 2.0}, {"1.1*1.2", 18.0}, {"1.1-1.2", 3.0}, {"1.1+1.2", 9.0},
        {"2.1-2.2-2.3", 7.0},            // groups to the right: 10 - (4 - 1)
        {"2.1-2.2+2.3", 1.0},            // the left text 2.1-2.2 is no key
        {"(3.1+3.2)/3.3", 1.0},
        {"9.9+1.1", 6.0},                // an unknown key has no value
        {"1.1*1.2 RUNCOST", 18.0},       // marker words after the blank
        {"1.4+1.1", 6.0},                // Null counts as 0
    };
    // In 2.1-2.2+2.3 the plus is split first. Its left side is looked up as one key, is not found
    // and counts as 0, so the sum is 0 + 1 = 1.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::CDbl(eval(c.formula)), c.value) << c.formula;
    // A divisor that is zero, Null or unknown yields the text Inf instead of an error, so callers
    // must be ready for a string result.
    for (const char* f : {"1.1/1.3", "1.1/1.4", "1.1/7.7"}) EXPECT_EQ(eval(f).toString(), QStringLiteral("Inf")) << f;
    EXPECT_TRUE(eval("RUNCOST", Variant(42)).sameAs(Variant(42)));
    EXPECT_THROW(eval("(*1.1"), vb::Error);   // a bracketed operand too short
}

TEST_F(Formulas, ReferencedFormulasAreRecomputedAndCyclesStop)
{
    rows({{"1.1", Variant(2.0), ""}, {"1.2", Variant(3.0), "1.4+1.5"}, {"1.4", Variant(5.0), ""},
          {"1.5", Variant(7.0), ""}, {"2.1", Variant(0.0), "2.2+1.1"}, {"2.2", Variant(0.0), "2.1+1.1"},
          {"3.1", Variant(1.0), "3.1+1.1"}});
    // Key 1.2 has its own formula, so its stored 3 is ignored: 5 + 7 = 12 and 2 * 12 = 24. With
    // the stored value the answer would be 6.
    EXPECT_DOUBLE_EQ(vb::CDbl(eval("1.1*1.2")), 24.0);
    // Evaluation has a side effect: row 2, key 1.2, now holds 12 instead of 3.
    EXPECT_DOUBLE_EQ(vb::CDbl(gudtProjects(0).MetaValues(2)), 12.0);   // stored back
    // The first formula runs into a loop over two rows, 2.1 and 2.2, the second into a row that
    // refers to itself.
    for (const char* f : {"2.1+1.1", "3.1+1.1"}) {
        try {
            eval(f);
            ADD_FAILURE() << f;
        } catch (const vb::Error& e) {
            // 28 is the Visual Basic number for running out of stack space; a cycle must end in
            // this catchable error, not in a crash.
            EXPECT_EQ(e.number(), 28) << f;
        }
    }
}

TEST_F(DataFixture, SpreadDataColumnsHeadersAndMarkers)
{
    mutate(QStringLiteral(
        "DELETE FROM \"MetaSpread\";"
        "INSERT INTO \"MetaSpread\"(\"ColNr\", \"Cat\", \"Calc_Spread\", \"Calc_Report\") VALUES "
        "(7, '1', NULL, NULL), (NULL, '1.1', 'x RunCost', NULL), (3, '1.2', 'panel_zrv', NULL), "
        "(0, '2', 'RUNCOST ZRVCOST', NULL), (0, '2.1', NULL, NULL);"));
    openReference();
    GetSpreadData();
    EXPECT_EQ(gudtSpreadData.UBound(), 5);
    // A NULL column number is read as 0, while a NULL MinSig, checked below, stays Null.
    EXPECT_EQ(gudtSpreadData(2).ColNr, 0);
    EXPECT_EQ(gintDisplayColumn.UBound(), 18);
    EXPECT_EQ(glngLogicalColumn(14), 14);
    EXPECT_EQ(gintHeader.UBound(), 2);
    EXPECT_EQ(gintHeader(1), 2);
    // Key 2 has a single row below it and still gives 2, so an entry is not simply the count of
    // rows under the key of that number.
    EXPECT_EQ(gintHeader(2), 2);
    ASSERT_EQ(gstrHeader.UBound(), 5);
    EXPECT_EQ(gstrHeader(3), QStringLiteral("1.2"));
    EXPECT_EQ(gstrHeader(5), QStringLiteral("2.1"));
    // Rows 2 and 4 both carry the marker, in different case and next to other words, so the search
    // ignores case and looks inside the text.
    EXPECT_EQ(gintRunCostRow, 4);   // the later of two rows
    EXPECT_EQ(gintZRVCostRow, 4);
    EXPECT_EQ(gintPanelRow, 3);
    EXPECT_TRUE(gudtSpreadData(1).MinSig.isNull());
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(DataFixture, SpreadDataFailuresEndTheProgram)
{
    struct Case { const char* sql; const char* message; };
    const Case cases[] = {
        {"UPDATE \"MetaSpread\" SET \"Cat\" = '1.1.1.1.1' WHERE \"Cat\" = '1.1'", "Te complexe rapport-koppen."},
        {"UPDATE \"MetaSpread\" SET \"Cat\" = '1.a' WHERE \"Cat\" = '1.1'", "Fout 13 (Type mismatch) in routine GetSpreadData."},
        {"DELETE FROM \"MetaSpread\"", "FillHeaders: bovengrens van array gstrHeader is te laag; is nu: -1."},
        {"ALTER TABLE \"MetaSpread\" DROP COLUMN \"Unit\"", "Fout 3265 (Item not found in this collection.) in routine GetSpreadData."},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, otherwise the deleted rows and the dropped column
        // would spoil the cases after it.
        freshDatabase();
        mutate(QString::fromLatin1(c.sql));
        openReference();
        prompts.answer(forms::vbOK);
        EXPECT_TRUE(ends([] { GetSpreadData(); })) << c.sql;
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message)) << c.sql;
    }
}

TEST_F(DataFixture, LookUpdataBindsTheCode)
{
    openReference();
    EXPECT_DOUBLE_EQ(vb::CDbl(LookUpdata(QStringLiteral("WL_DV_01"), QStringLiteral("ProjectCosts"),
                                         QStringLiteral("AandeelZRV"))),
                     0.75);
    EXPECT_TRUE(LookUpdata(QStringLiteral("NONE"), QStringLiteral("ProjectCosts"), QStringLiteral("Beheer")).isNull());
    // The code is bound as a value, quotes included, and matches no row. Pasted into the SQL text,
    // its condition would hold for other rows.
    EXPECT_TRUE(LookUpdata(QStringLiteral("x') OR ('1'='1"), QStringLiteral("ProjectCosts"), QStringLiteral("Beheer"))
                    .isNull());
    prompts.answer(forms::vbAbort);
    // After Abort the result is Empty, so a failed query can be told from a code without a row,
    // which gives Null.
    EXPECT_TRUE(LookUpdata(QStringLiteral("WL_DV_01"), QStringLiteral("NoTable"), QStringLiteral("Beheer")).isEmpty());
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Error 3078 (")));
}
