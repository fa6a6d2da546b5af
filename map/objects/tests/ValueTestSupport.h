#pragma once
// Helpers for the value-object tests: the error number a call raises and a
// table-driven check of the Changed event.
#include "vb/Error.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A colour as the runtime's RGB function builds it.
inline int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

template <class F>
int32_t errorOf(F&& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// One setter of a class: how to call it on the own interface and through the
// contract, and whether the object then holds the new value.
template <class Obj>
struct ChangedRow {
    QString name;
    std::function<void(Obj&)> own;
    std::function<void(Obj&)> contract;
    std::function<bool(Obj&)> holdsNew;
};

// For every row: the own setter raises Changed with the name after the store
// and again for the same value; the contract setter raises or stays silent as
// contractRaises says; a handler's error propagates with the value kept.
template <class Obj>
void checkChangedTable(const std::vector<ChangedRow<Obj>>& rows, bool contractRaises)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        {
            auto obj = std::make_shared<Obj>();
            std::vector<QString> names;
            std::vector<bool> storedFirst;
            obj->Changed.connect([&](const QString& n) {
                names.push_back(n);
                storedFirst.push_back(row.holdsNew(*obj));
            });
            row.own(*obj);
            row.own(*obj); // the same value again: no comparison, raised again
            EXPECT_EQ(names, (std::vector<QString>{row.name, row.name}));
            EXPECT_EQ(storedFirst, (std::vector<bool>{true, true}));
        }
        {
            auto obj = std::make_shared<Obj>();
            std::vector<QString> names;
            obj->Changed.connect([&](const QString& n) { names.push_back(n); });
            row.contract(*obj);
            EXPECT_TRUE(row.holdsNew(*obj));
            EXPECT_EQ(names, contractRaises ? std::vector<QString>{row.name} : std::vector<QString>{});
        }
        {
            auto obj = std::make_shared<Obj>();
            obj->Changed.connect([](const QString&) { vb::raise(1234); });
            EXPECT_EQ(errorOf([&] { row.own(*obj); }), 1234);
            EXPECT_TRUE(row.holdsNew(*obj));
        }
    }
}

// A row for a value property: set through the own interface (Obj) or through
// the contract (Contract), read back through the own getter.
#define VALUE_ROW(Obj, Contract, Prop, value)                                           \
    ChangedRow<Obj>                                                                     \
    {                                                                                   \
        QStringLiteral(#Prop), [](Obj& o) { o.set##Prop(value); },                      \
            [](Obj& o) { static_cast<Contract&>(o).set##Prop(value); },                 \
            [](Obj& o) { return o.Prop() == (value); }                                  \
    }
