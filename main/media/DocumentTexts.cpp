/*
 * Captions, layer names and a few flags of a map are held twice: `own`, as found when the map was
 * shown, and `shown`, as last put into it or accepted. show collects them, retranslate writes new
 * translations, and withDocumentAsRead puts the `own` values back while saving. A value that no
 * longer equals `shown` was changed elsewhere and is dropped from the lists.
 */
#include "main/media/DocumentTexts.h"

#include "map/document/Legend.h"
#include "map/document/Map.h"

#include <memory>

namespace media {

namespace {

// A value of an object the document holds, read and written as text while
// the object lives.
template <class Object, class Get, class Set>
std::pair<std::function<std::optional<QString>()>, std::function<void(const QString&)>> valueOf(
    const std::shared_ptr<Object>& object, Get get, Set set)
{
    // A weak pointer, so the lists do not keep a removed layer or legend alive. Its getter then
    // gives nothing and its setter does nothing.
    const std::weak_ptr<Object> weak = object;
    return {[weak, get]() -> std::optional<QString> {
                const auto o = weak.lock();
                return o ? std::optional<QString>(get(*o)) : std::nullopt;
            },
            [weak, set](const QString& text) {
                if (const auto o = weak.lock()) set(*o, text);
            }};
}

QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace

void DocumentTexts::show(const std::shared_ptr<CMap>& map, const Translate& translate)
{
    texts_.clear();
    settings_.clear();
    const auto legends = map->Legends();
    for (int32_t i = 1; legends && i <= legends->Count(); ++i) {
        auto [get, set] = valueOf(legends->Item(i), [](CLegend& l) { return l.Caption(); },
                                  [](CLegend& l, const QString& t) { l.setCaption(t); });
        texts_.push_back({std::move(get), std::move(set), {}, {}});
    }
    const auto layers = map->Layers();
    for (int32_t i = 1; layers && i <= layers->Count(); ++i) {
        auto [get, set] = valueOf(layers->Item(i), [](ILayer& l) { return l.Name(); },
                                  [](ILayer& l, const QString& t) { l.setName(t); });
        texts_.push_back({std::move(get), std::move(set), {}, {}});
        auto [getFlag, setFlag] = valueOf(layers->Item(i), [](ILayer& l) { return flag(l.Selectable()); },
                                          [](ILayer& l, const QString& t) { l.setSelectable(t != flag(false)); });
        settings_.push_back({std::move(getFlag), std::move(setFlag), {}, {}});
    }
    auto [get, set] = valueOf(map, [](CMap& m) { return flag(m.DataThematic()); },
                              [](CMap& m, const QString& t) { m.setDataThematic(t != flag(false)); });
    settings_.push_back({std::move(get), std::move(set), {}, {}});
    for (auto* values : {&texts_, &settings_})
        for (Value& v : *values) {
            // This must be read before retranslate below overwrites the texts. Equal `own` and
            // `shown` also keep that call from dropping them as changed.
            v.own = v.get().value_or(QString());
            v.shown = v.own;
        }
    retranslate(translate);
}

void DocumentTexts::settle()
{
    // Accepts the present settings as shown, so earlier changes no longer count as foreign; `own`
    // stays what a save writes.
    for (Value& v : settings_) v.shown = v.get().value_or(v.shown);
}

void DocumentTexts::forgetChanged(std::vector<Value>& values)
{
    std::erase_if(values, [](const Value& v) {
        const auto now = v.get();
        return !now || *now != v.shown;
    });
}

void DocumentTexts::retranslate(const Translate& translate)
{
    forgetChanged(texts_);
    for (Value& t : texts_) {
        // Translating from `own`, not `shown`, avoids translating a translation when the language
        // changes again.
        t.shown = t.own.trimmed().isEmpty() ? t.own : translate(t.own);
        t.set(t.shown);
    }
}

void DocumentTexts::withDocumentAsRead(const std::function<void()>& save)
{
    // Changed values leave the lists first, so the save writes them as they now stand.
    forgetChanged(texts_);
    forgetChanged(settings_);
    struct ShownAgain {
        std::vector<Value>& texts;
        std::vector<Value>& settings;
        // A destructor puts the shown values back even if save throws.
        ~ShownAgain()
        {
            for (auto* values : {&texts, &settings})
                for (Value& v : *values) v.set(v.shown);
        }
    } again{texts_, settings_};
    for (auto* values : {&texts_, &settings_})
        for (Value& v : *values) v.set(v.own);
    save();
}

} // namespace media
