/*
 * Declares a lockable record of ellipsoid and datum shift values, and a keyed collection of such
 * records. Callers reach a spheroid either through the public accessors or through the protected
 * ISpheroid overrides; both work on the same fields and obey the same lock. The lock is a plain
 * flag that can be switched at any time, so it guards against accidental edits and not against a
 * caller who unlocks first. The collection fills itself on construction and passes the other calls
 * on to a KeyedList, by position or by key.
 */
#pragma once
// A reference ellipsoid (or the sphere) with the seven values of its datum
// shift, and the collection of the predefined spheroids.
#include "map/projection/KeyedList.h"

#include "map/contracts/Contracts.h"

#include <QString>
#include <memory>
#include <vector>

namespace ovnproj {

// While Editable is False every setter except setEditable refuses with
// error 383 and keeps the old value. A new spheroid is all zeros, unnamed and
// locked.
class CSpheroid : public ISpheroid {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A101}");
    static constexpr com::Guid CLSID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A10B}");

    // Returns an independent object with the same values and the same lock state. To get an
    // editable variant of a locked spheroid, clone it and call setEditable(true) on the clone,
    // which leaves the source untouched.
    std::shared_ptr<CSpheroid> Clone() const;

    double ScaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double v);
    double RotationZ() const { return rotationZ_; }
    void setRotationZ(double v);
    double RotationY() const { return rotationY_; }
    void setRotationY(double v);
    double RotationX() const { return rotationX_; }
    void setRotationX(double v);
    double InverseFlattening() const { return inverseFlattening_; }
    void setInverseFlattening(double v);
    double SemiMajorAxis() const { return semiMajorAxis_; }
    void setSemiMajorAxis(double v);
    // Returns a reference to the member, so it lasts no longer than the spheroid and shows a later
    // setSphereName. The interface getter returns a QString by value instead.
    const QString& SphereName() const { return sphereName_; }
    void setSphereName(const QString& v);
    double TranslationX() const { return translationX_; }
    void setTranslationX(double v);
    double TranslationY() const { return translationY_; }
    void setTranslationY(double v);
    double TranslationZ() const { return translationZ_; }
    void setTranslationZ(double v);
    bool Editable() const { return editable_; }
    // Not guarded by checkEditable: if it were, a locked spheroid could never be unlocked.
    void setEditable(bool v) { editable_ = v; }

    std::vector<com::Guid> interfaceIds() const override;

protected:
    std::shared_ptr<ISpheroid> ISpheroid_Clone() override { return Clone(); }
    void ISpheroid_setClone(const std::shared_ptr<ISpheroid>&) override {}
    // The interface setters go through the public ones, so that a write through ISpheroid meets
    // the same lock check. Assigning the fields here directly would bypass it.
    void ISpheroid_setScaleFactor(double v) override { setScaleFactor(v); }
    double ISpheroid_ScaleFactor() override { return scaleFactor_; }
    void ISpheroid_setRotationZ(double v) override { setRotationZ(v); }
    double ISpheroid_RotationZ() override { return rotationZ_; }
    void ISpheroid_setRotationY(double v) override { setRotationY(v); }
    double ISpheroid_RotationY() override { return rotationY_; }
    void ISpheroid_setRotationX(double v) override { setRotationX(v); }
    double ISpheroid_RotationX() override { return rotationX_; }
    void ISpheroid_setInverseFlattening(double v) override { setInverseFlattening(v); }
    double ISpheroid_InverseFlattening() override { return inverseFlattening_; }
    void ISpheroid_setSemiMajorAxis(double v) override { setSemiMajorAxis(v); }
    double ISpheroid_SemiMajorAxis() override { return semiMajorAxis_; }
    void ISpheroid_setSphereName(const QString& v) override { setSphereName(v); }
    QString ISpheroid_SphereName() override { return sphereName_; }
    void ISpheroid_setTranslationX(double v) override { setTranslationX(v); }
    double ISpheroid_TranslationX() override { return translationX_; }
    void ISpheroid_setTranslationY(double v) override { setTranslationY(v); }
    double ISpheroid_TranslationY() override { return translationY_; }
    void ISpheroid_setTranslationZ(double v) override { setTranslationZ(v); }
    double ISpheroid_TranslationZ() override { return translationZ_; }
    bool ISpheroid_Editable() override { return editable_; }
    void ISpheroid_setEditable(bool v) override { editable_ = v; }

private:
    // Raises when the spheroid is locked and otherwise does nothing. A new value setter must call
    // it before its assignment, so that a refused call changes nothing.
    void checkEditable() const;

    QString sphereName_;
    double semiMajorAxis_ = 0;
    double inverseFlattening_ = 0;
    double translationX_ = 0;
    double translationY_ = 0;
    double translationZ_ = 0;
    double rotationX_ = 0;
    double rotationY_ = 0;
    double rotationZ_ = 0;
    double scaleFactor_ = 0;
    // Starts locked, so code that fills a new spheroid through the setters must call
    // setEditable(true) first.
    bool editable_ = false;
};

using CSpheroidPtr = std::shared_ptr<CSpheroid>;

// The 28 predefined spheroids (all but Custom), locked, each under its name.
// Item hands out the stored objects themselves.
class CSpheroids : public virtual com::Object {
public:
    static constexpr com::Guid IID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A102}");
    static constexpr com::Guid CLSID = com::guid("{5B0E6C21-3F1A-4D7E-9A51-2C64B8E0A10C}");

    CSpheroids();

    // The key is passed separately and is not taken from the spheroid; the predefined entries use
    // their SphereName because the constructor's helper passes it.
    void Add(const CSpheroidPtr& NewSpheroid, const QString& sKey = {}) { items_.add(NewSpheroid, sKey); }
    CSpheroidPtr Item(int32_t position) const { return items_.item(position); }
    CSpheroidPtr Item(const QString& key) const { return items_.item(key); }
    int32_t Count() const { return items_.count(); }
    void Remove(int32_t position) { items_.remove(position); }
    void Remove(const QString& key) { items_.remove(key); }
    // The vector is returned by value, so adding to it or erasing from it leaves the collection as
    // it was.
    std::vector<CSpheroidPtr> NewEnum() const { return items_.items(); }

    std::vector<com::Guid> interfaceIds() const override { return {IID}; }

private:
    void AddPredefinedSpheroids();
    KeyedList<CSpheroid> items_;
};

} // namespace ovnproj
