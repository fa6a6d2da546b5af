#pragma once
// The sections of the report document, each appended to the growing RTF
// text in the order the report writes them.
#include "main/report/ReportScope.h"
#include "main/report/ReportValues.h"

#include <QString>

#include <array>

namespace report {

// Per on/off group 1..10: not every known member is active.
using GroupWarnings = std::array<bool, 11>;
GroupWarnings GroupWarningFlags();

// The HNT reference is meant for 18000 m3/s at Lobith: warn when the task
// discharge there differs by more than 1.
bool LobithWarning(const QString& refID, double discharge);

// "{\rtf1\ansi " + font table (Courier New, Arial) + "\f0\fs18 ".
void AddProlog(QString& document);
// "Algemeen", the morphology line, the scope sentence and the project groups.
void AddGeneralSection(QString& document, const ReportScope& scope, const GroupWarnings& warnings);
// The Lobith warning, the description, the remaining targets, the effects
// (with the details by category) and the discharge table.
void AddTargetsEffectsDischarges(QString& document, const ReportScope& scope, const ReportValues& values,
                                 int textFile, bool detailsRequested);
// Per branch in scope: its dike figures, project list and type legend.
void AddBranchDetails(QString& document, const ReportScope& scope, const ReportValues& values);
// The note for other languages and the disclaimer paragraphs.
void AddClosingTexts(QString& document);

} // namespace report
