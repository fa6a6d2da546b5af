#pragma once
// The trace log: a text file, open as file number 99 for the whole run, into
// which the database, computation and report routines print what they do
// (Print # 99, ...). It survives the run only when the program was started
// with the log switch ("/LOG" or "-LOG"); otherwise it is a temporary file
// removed at shutdown.
#include <QString>

#include <cstdint>

// The file number every routine prints its trace lines to.
inline constexpr int16_t LOGFILE = 99;

namespace shell {

// The name of the kept log: program folder + "/Vlietkompas.dbg".
QString keptLogFileName();
// Whether the command line (compared in capitals) holds the log switch.
bool hasLogSwitch(const QString& commandLine);

// Opens the trace log (the start-up step then writes the header with
// WriteLogHeader, once per run). A run that finds the log
// already open (a reloading run) keeps that file and its name. Otherwise the
// name is the kept log with the switch and a new temporary file ("VLMT"
// prefix) without it; the file is emptied when opened. Raises the file
// error when it cannot be opened.
void OpenLogFile(const QString& commandLine);
bool LogFileIsOpen();

// The header: "Vlietkompas version 2.00.0010", empty line, "Logfile created
// at yyyy-MM-dd hh:mm:ss", empty line.
void WriteLogHeader();
// The closing lines: empty line, "Logfile closed at yyyy-MM-dd hh:mm:ss".
void WriteLogClosing();
// Deletes gstrLogFile unless it ends in ".dbg" (case-sensitive). Nothing
// happens for an empty name.
void DeleteLogFileUnlessKept();

// "2.00.0010": major "0.", minor "00.", revision "0000".
QString versionText(int32_t major, int32_t minor, int32_t revision);
// A whole number as a trace line prints it: a blank for the sign of a
// number that is not negative, and one blank after.
QString traceNumber(int32_t n);
// One whole line printed to the trace log (Print #99, text); nothing when
// the log is not open.
void LogLine(const QString& text);
// After a window translated itself: when the language object's index is
// below 0, writes "Fout bij vertalen <window>: " + its LastError and sets the
// index back to the program's language (gintLanguage).
void CheckTranslation(const QString& windowName);

} // namespace shell
