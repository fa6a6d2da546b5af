#include "map/document/UnavailableLayer.h"

UnavailableLayer::UnavailableLayer(const QString& file, const QString& name, bool fileExists, const QStringList& lines,
                                   const QString& folder)
    : LayerBase({false, false, false}), FileExists_(fileExists), Lines_(lines), Folder_(folder)
{
    Filename_ = file;
    Name_ = name;
}

void UnavailableLayer::setReason(const QString& reason, const QString& file)
{
    Reason_ = reason;
    ReasonFile_ = file;
}

com::ObjectPtr UnavailableLayer::ILayer_Item() { return std::static_pointer_cast<ILayer>(weak_from_this().lock()); }
