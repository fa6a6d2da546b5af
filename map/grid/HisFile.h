#pragma once
// History (HIS) and map (MAP) result files as a value grid reads them: the
// header and one time step at a time. Binary, little endian; text fields are
// Windows-1252, blank-padded. Offsets from the start of the file:
//
//   0    40   title 1      40   40  title 2      80   40  title 3
//   120  40   title 4: "T0" and the reference time at fixed positions
//             (year 5-8, month 10-11, day 13-14, hour 16-17, minute 19-20,
//             second 22-23, counted from 1) and "SCU=<seconds per unit>S"
//   160  4    NrOfVar      164  4   NrOfLoc
//   168  20 x NrOfVar      variable titles
//   then (HIS only) 24 x NrOfLoc: per location a 32-bit ID and a 20-character name
//   DataStart - 1          the time-step records: a 32-bit time in units of
//                          SCU seconds, then NrOfVar x NrOfLoc Singles,
//                          the variable index varying fastest.
//
// Every count is checked against the file's length before anything is sized
// by it, and nothing is read past the end (error 62 instead). A partial last
// record is not a time step.
#include "map/resultdata/BinaryFile.h"
#include "map/resultdata/SingleArray.h"
#include "vb/Array.h"

#include <QString>

#include <cstdint>

namespace ovngrid {

struct HisAttr {
    int32_t DataStart = 0;    // position of the first record, from 1
    int32_t RecordLength = 0; // (NrOfVar * NrOfLoc + 1) * 4
    int32_t NrOfLoc = 0;
    int32_t NrOfTimeSteps = 0;
    int32_t NrOfVar = 0;
    int32_t T0Year = 1900, T0Month = 1, T0Day = 1, T0Hour = 0, T0Minute = 0, T0Second = 0;
    int32_t SCU = 1;          // seconds per time unit
    QString T0Text;           // title 4, trimmed
    vb::Array<QString> Titles{0, 3}; // titles 1 to 3, trimmed; element 0 empty
};

struct THisLocation {
    int32_t ID = 0;
    QString Name; // 20 characters
};

// An open result file (only ever read).
class HisHandle {
public:
    bool isOpen() const { return file.isOpen(); }
    ovndata::BinaryFile file;
};

// Opens the file for reading; raises 53 when it is missing, 75 when it
// cannot be opened. Returns true.
bool HisOpen(const QString& FileName, HisHandle& Handle);

// Reads the header into Attr, the variable titles (0..NrOfVar, as they
// stand, element 0 empty) and, with ReadLocations, the locations
// (0..NrOfLoc; a map file's location i is ID i named by its digits).
// FileType "MAP" (trimmed, any case) selects the map layout, anything else
// the history layout. On failure a message box (exclamation icon) tells why
// and the result is false: no variables or locations ("Data file does not
// contain ..."), or any error while reading ("Error <n>: <description>",
// titled "Error: File " and the name as given). The file stays open.
bool HisReadHeader(const QString& FileName, const QString& FileType, HisHandle& Handle, HisAttr& Attr,
                   vb::Array<QString>& VarTitles, vb::Array<THisLocation>& Locations, bool ReadLocations);

// Reads time step StepIndex (from 1): Time its time in seconds (the unscaled
// time when the product with SCU does not fit 32 bits) and the record's
// values into Values from its first element on. 62 for a step beyond the
// file's whole records, 63 for one before the first, 9 when Values has
// fewer elements than a record. Returns true.
bool HisReadStep(HisHandle& Handle, int32_t& Time, ovndata::SingleArray& Values, int32_t SCU, int32_t DataStart,
                 int32_t RecordLength, int32_t StepIndex);

// Closes the file; never raises.
void HisClose(HisHandle& Handle);

} // namespace ovngrid
