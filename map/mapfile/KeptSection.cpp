/*
 * Turns the kept lines back into document bytes and reads Visible= through the document's own
 * reader; lines without a header count as visible.
 */
#include "map/mapfile/KeptSection.h"

#include "map/document/UnavailableLayer.h"
#include "map/mapfile/MapFileText.h"

namespace mapfile {

bool keptVisible(const UnavailableLayer& layer)
{
    MapFileWriter lines;
    for (const QString& line : layer.Lines()) lines.line(line);
    MapFileReader r(lines.bytes());
    if (r.FindLine(QStringLiteral("[")).isEmpty()) return true;
    return readBool(r.ReadKeyValue(QStringLiteral("Visible="), QStringLiteral("-1")));
}

} // namespace mapfile
