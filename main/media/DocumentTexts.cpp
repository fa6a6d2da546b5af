#include "main/media/DocumentTexts.h"

#include "map/document/Legend.h"
#include "map/document/Map.h"

#include <memory>

namespace media {

namespace {

// A text of an object the document holds, read and written while the
// object lives.
template <class Object, class Get, class Set>
std::pair<std::function<std::optional<QString>()>, std::function<void(const QString&)>> textOf(
    const std::shared_ptr<Object>& object, Get get, Set set)
{
    const std::weak_ptr<Object> weak = object;
    return {[weak, get]() -> std::optional<QString> {
                const auto o = weak.lock();
                return o ? std::optional<QString>(get(*o)) : std::nullopt;
            },
            [weak, set](const QString& text) {
                if (const auto o = weak.lock()) set(*o, text);
            }};
}

} // namespace

void DocumentTexts::show(CMap& map, const Translate& translate)
{
    texts_.clear();
    const auto legends = map.Legends();
    for (int32_t i = 1; legends && i <= legends->Count(); ++i) {
        auto [get, set] = textOf(legends->Item(i), [](CLegend& l) { return l.Caption(); },
                                 [](CLegend& l, const QString& t) { l.setCaption(t); });
        texts_.push_back({std::move(get), std::move(set), {}, {}});
    }
    const auto layers = map.Layers();
    for (int32_t i = 1; layers && i <= layers->Count(); ++i) {
        auto [get, set] = textOf(layers->Item(i), [](ILayer& l) { return l.Name(); },
                                 [](ILayer& l, const QString& t) { l.setName(t); });
        texts_.push_back({std::move(get), std::move(set), {}, {}});
    }
    for (Text& t : texts_) {
        t.own = t.get().value_or(QString());
        t.shown = t.own;
    }
    retranslate(translate);
}

void DocumentTexts::forgetChanged()
{
    std::erase_if(texts_, [](const Text& t) {
        const auto now = t.get();
        return !now || *now != t.shown;
    });
}

void DocumentTexts::retranslate(const Translate& translate)
{
    forgetChanged();
    for (Text& t : texts_) {
        t.shown = t.own.trimmed().isEmpty() ? t.own : translate(t.own);
        t.set(t.shown);
    }
}

void DocumentTexts::withOwnTexts(const std::function<void()>& save)
{
    forgetChanged();
    for (Text& t : texts_) t.set(t.own);
    struct ShownAgain {
        std::vector<Text>& texts;
        ~ShownAgain()
        {
            for (Text& t : texts) t.set(t.shown);
        }
    } again{texts_};
    save();
}

} // namespace media
