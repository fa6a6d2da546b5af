#pragma once
// Control arrays: controls (or menu items, as QAction) that share one name
// and are addressed by index, with gaps allowed (chkState(3), mnuFile(12),
// lblCompanyProduct(0)). Elements loaded at run time can be unloaded again;
// those placed when the window was built cannot.
#include "vb/Error.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <vector>

namespace forms {

// The old error numbers of control arrays.
inline constexpr int32_t errElementMissing = 340;   // "Control array element doesn't exist"
inline constexpr int32_t errAlreadyLoaded = 360;    // "Object already loaded"
inline constexpr int32_t errCantUnloadDesign = 362; // "Can't unload controls created at design time"

template <class T>
class ControlArray {
public:
    explicit ControlArray(QString name = {}) : name_(std::move(name)) {}

    // An element the window itself built (cannot be unloaded).
    void add(int index, T* control) { insert(index, control, false); }
    // Load name(index): adds an element made at run time.
    void Load(int index, T* control) { insert(index, control, true); }
    // Unload name(index): removes a run-time element and deletes it.
    void Unload(int index)
    {
        auto it = find(index);
        if (!it->second.runTime)
            vb::raise(errCantUnloadDesign, name_, QStringLiteral("Can't unload controls created at design time"));
        T* control = it->second.control.data();
        items_.erase(it);
        // Deleted once control returns to the event loop: the element may be
        // unloaded from one of its own handlers.
        control->deleteLater();
    }

    // name(index); error 340 when there is no element with that index.
    T* Item(int index) const { return find(index)->second.control.data(); }
    T* operator()(int index) const { return Item(index); }
    bool exists(int index) const
    {
        const auto it = items_.find(index);
        return it != items_.end() && !it->second.control.isNull();
    }

    int Count() const { return static_cast<int>(indices().size()); }
    // Lowest and highest index; error 340 on an empty array.
    int LBound() const { return first(true); }
    int UBound() const { return first(false); }
    // The indices in use, ascending.
    std::vector<int> indices() const
    {
        std::vector<int> out;
        for (const auto& [i, e] : items_)
            if (!e.control.isNull())
                out.push_back(i);
        return out;
    }
    const QString& name() const { return name_; }

private:
    struct Element {
        QPointer<T> control;
        bool runTime = false;
    };

    [[noreturn]] void missing(int index) const
    {
        vb::raise(errElementMissing, name_,
                  QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }

    void insert(int index, T* control, bool runTime)
    {
        if (!control)
            vb::raise(vb::err::InvalidProcedureCall, name_);
        if (exists(index))
            vb::raise(errAlreadyLoaded, name_, QStringLiteral("Object already loaded"));
        items_[index] = Element{QPointer<T>(control), runTime};
    }

    typename std::map<int, Element>::const_iterator find(int index) const
    {
        const auto it = items_.find(index);
        if (it == items_.end() || it->second.control.isNull())
            missing(index);
        return it;
    }
    typename std::map<int, Element>::iterator find(int index)
    {
        const auto it = items_.find(index);
        if (it == items_.end() || it->second.control.isNull())
            missing(index);
        return it;
    }

    int first(bool lowest) const
    {
        const auto in = indices();
        if (in.empty())
            vb::raise(errElementMissing, name_, QStringLiteral("Control array is empty"));
        return lowest ? in.front() : in.back();
    }

    QString name_;
    std::map<int, Element> items_;
};

} // namespace forms
