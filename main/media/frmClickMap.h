#pragma once
// The clickable map window as the switching rules and the display options
// see it. For now it has the members they call and no behaviour; the map
// itself comes with the map window.

class frmClickMap {
public:
    virtual ~frmClickMap() = default;
    // Decides per project polygon whether it is drawn (state and type flags)
    // and has the map redrawn.
    virtual void SetInvisible() {}
    // Recolours every project polygon by its current state.
    virtual void UpdateVisualStateClickmap() {}
};
