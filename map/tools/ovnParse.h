#pragma once
// ovnParse: splitting lines of text. Result lists leave element 0 empty and
// hold the values from element 1 on. Comparisons are exact (case counts).
#include "com/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tools {

class ovnParse : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{D786B06A-35DC-11D2-B5A5-00104B415ED9}");
    static constexpr com::Guid IID = com::guid("{D786B069-35DC-11D2-B5A5-00104B415ED9}");
    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

    // Value number i_IndexOfValue (from 1) of the line. Runs of delimiters
    // separate like one (no empty values are counted, also at the start); an
    // index beyond the last value or below 1 gives the last value; an empty
    // line or a line that is just the delimiter gives "". An empty delimiter
    // gives the whole line.
    QString ParseString(const QString& i_Line2Parse, const QString& i_ValueDelimiter, int32_t i_IndexOfValue) const;

    // All non-empty values of the line into o_Values (1..count); a value may
    // be enclosed in the encapsulator so that it holds delimiters. Returns the
    // count, or the negated error number after a message box ("Error in
    // parsing line:<delimiter> ; <line>"): -9 for more than 10000 values, -5
    // for an empty delimiter or encapsulator.
    int16_t SmartParse(const QString& i_Line2Parse, QStringList& o_Values,
                       const QString& i_Delimiter = QStringLiteral(" "),
                       const QString& i_ValuesEncapsulator = QStringLiteral("\"")) const;

    // Every occurrence replaced in one pass from the left; replacements are
    // not searched again. An empty search text leaves the text unchanged.
    QString SandR(const QString& i_Text2ReplaceOn, const QString& i_Text2BeReplaced,
                  const QString& i_ReplacingText) const;

    // Blank-separated tokens ('...' and "..." keep inner blanks; one comma
    // that begins a token is dropped) into o_TokenResults from element 1,
    // growing the caller's list when needed. A scan that reaches the end of
    // the text stores one more, empty, token. Stops after
    // i_ScanUntillTokenNumber tokens, or at a quoted token without its
    // closing quote. Always returns 0.
    int16_t ParseTokenArray(const QString& i_String2Parse, int16_t i_ScanUntillTokenNumber,
                            QStringList& o_TokenResults, int16_t& o_NrOfTokensFound) const;
};

} // namespace tools
