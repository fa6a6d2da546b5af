#pragma once
// What the tests of the hosting dialogs and the façade share: a call-back
// and a layer collection that record what is asked of them, a tiled layer,
// a map document with named layers from the demo map's shape files, and
// running a modal window's part of a test while it is shown.
#include "DialogsTestSupport.h"
#include "ModalTestSupport.h"

#include "map/contracts/NullContracts.h"
#include "map/document/Map.h"

#include "forms/AppSettings.h"
#include "forms/Events.h"
#include "forms/Form.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace hosting_test {

using controls_test::FakeLayer;

// A call-back that records each call: "Store", "DoOK(-1)", "DoApply(0)", ...
class RecordingCallBack : public IDialogCallBackNull {
public:
    QStringList calls;
    void clear() { calls.clear(); }

protected:
    int32_t IDialogCallBack_DoApply(bool changed) override { return note("DoApply", changed); }
    int32_t IDialogCallBack_DoCancel(bool changed) override { return note("DoCancel", changed); }
    int32_t IDialogCallBack_DoOK(bool changed) override { return note("DoOK", changed); }
    bool IDialogCallBack_Store() override
    {
        calls << QStringLiteral("Store");
        return true;
    }

private:
    int32_t note(const char* member, bool changed)
    {
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(member)).arg(changed ? -1 : 0);
        return 0;
    }
};

// A layer collection with the collection's semantics (Add gives no layer
// for a file whose name holds "bad"; Remove, MoveUp and MoveDown refuse
// positions they cannot serve); each call is recorded in `calls`.
class FakeLayersBase : public virtual ILayersNull {
public:
    std::vector<std::shared_ptr<ILayer>> items;
    QStringList calls;

    std::shared_ptr<FakeLayer> addNamed(const QString& name)
    {
        auto layer = std::make_shared<FakeLayer>();
        layer->name = name;
        items.push_back(layer);
        return layer;
    }
    QStringList names() const
    {
        QStringList n;
        for (const auto& l : items) n << l->Name();
        return n;
    }

protected:
    int32_t ILayers_Count() override { return static_cast<int32_t>(items.size()); }
    com::ObjectPtr ILayers_Item(int32_t i) override { return at(i); }
    QString ILayers_ItemName(int32_t i) override { return at(i)->Name(); }
    std::shared_ptr<ILayer> ILayers_Add(const QString& file, const QString&) override
    {
        calls << QStringLiteral("Add ") + QFileInfo(file).fileName();
        if (file.contains(QLatin1String("bad"))) return nullptr;
        return addNamed(QFileInfo(file).completeBaseName());
    }
    bool ILayers_Remove(int32_t i) override
    {
        calls << QStringLiteral("Remove %1").arg(i);
        if (i < 1 || i > ILayers_Count()) return false;
        items.erase(items.begin() + (i - 1));
        return true;
    }
    bool ILayers_MoveUp(int32_t i) override
    {
        calls << QStringLiteral("MoveUp %1").arg(i);
        if (i < 2 || i > ILayers_Count()) return false;
        std::swap(items[std::size_t(i - 1)], items[std::size_t(i - 2)]);
        return true;
    }
    bool ILayers_MoveDown(int32_t i) override
    {
        calls << QStringLiteral("MoveDown %1").arg(i);
        if (i < 1 || i >= ILayers_Count()) return false;
        std::swap(items[std::size_t(i - 1)], items[std::size_t(i)]);
        return true;
    }

private:
    std::shared_ptr<ILayer> at(int32_t i) const
    {
        if (i < 1 || i > static_cast<int32_t>(items.size())) vb::raise(vb::err::SubscriptOutOfRange);
        return items[std::size_t(i - 1)];
    }
};

class FakeLayers : public FakeLayersBase {};

// A tiled layer: a layer that is itself a collection of member layers.
class FakeTiledLayer : public FakeLayer, public FakeLayersBase {
public:
    std::vector<com::Guid> interfaceIds() const override { return com::joinIds({ILayer::ids(), ILayers::ids()}); }
};

// The application name the tests keep dialog places under in the settings
// store, and emptying one of its sections.
inline const QString kSettingsTestKey = QStringLiteral("VK map dialog tests");
inline void forgetTestSettings(const QString& section)
{
    if (!forms::GetAllSettings(kSettingsTestKey, section).empty()) forms::DeleteSetting(kSettingsTestKey, section);
}

// The demo map's folder in the source tree.
inline QString demoMapFolder() { return QStringLiteral(VK_SOURCE_ROOT "/data/map"); }

// A map document named `name` with the demo map's rivers and places as its
// layers, named as given.
inline std::shared_ptr<CMap> mapWithLayers(const QString& name, const QStringList& layerNames)
{
    auto map = std::make_shared<CMap>();
    map->setCaption(name);
    const QStringList files = {QStringLiteral("Rivieren.shp"), QStringLiteral("Plaatsen.shp")};
    for (int i = 0; i < layerNames.size(); ++i) {
        auto layer = map->Layers()->Add(demoMapFolder() + QLatin1Char('/') + files.value(i % files.size()));
        EXPECT_TRUE(layer) << "the demo map's shape files load as layers";
        if (layer) layer->setName(layerNames[i]);
    }
    return map;
}

using modal_test::whileModal;

} // namespace hosting_test
