#pragma once
// The details of the report by metadata category: chapter headings and
// label-and-value lines in the order of the report's chapters, written into
// the report text and, as "name;value" lines, into the companion file.
#include <QString>
#include <QStringList>

#include "vb/Steps.h"

namespace report {

// Thrown when the report must be given up (a metadata fault, or Abort in
// the details' error box). The message has been shown; the report's
// clean-up runs and the program goes on.
// It passes through every step handler.
class ReportAbandoned : public vb::ControlTransfer {
public:
    const char* what() const noexcept override { return "report abandoned"; }
};

// Appends the details to `document`. `retentionLines` is the retention
// table (written after a RETENTION row when details are requested);
// `traject` writes "onbepaald" for the dike categories; `textFile` is the
// open companion file's number.
void Printdetails(QString& document, const QStringList& retentionLines, bool traject, int textFile,
                  bool detailsRequested);


} // namespace report
