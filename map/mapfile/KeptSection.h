#pragma once
// What the section a map document keeps for a layer that cannot be shown
// (UnavailableLayer) says of the layer, read as the document reader reads a
// layer section: the settings the layer comes back with once its file is
// there.
class UnavailableLayer;

namespace mapfile {

// Whether the layer is visible: its section's Visible= (visible without one).
bool keptVisible(const UnavailableLayer& layer);

} // namespace mapfile
