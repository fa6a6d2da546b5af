#pragma once
// The texts a map document shows of itself, the captions of its legend
// boxes and the names of its layers, in the user's language. The document's
// own texts are the keys of the language file, as the program's designed
// texts are, so the demo map's "Legenda" and "Plaatsen" read "Legend" and
// "Places" in English. The document keeps its own texts for saving, and a
// text the user changed since it was shown (a layer renamed in the map
// settings) is the user's and stays as it is.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CMap;

namespace media {

class DocumentTexts {
public:
    using Translate = std::function<QString(const QString&)>;

    // The texts of a document just loaded, shown through `translate`; the
    // texts of a document shown before are forgotten.
    void show(CMap& map, const Translate& translate);
    // The texts shown again in the language now chosen.
    void retranslate(const Translate& translate);
    // Runs `save` with the document's own texts in place, and shows the
    // translated ones again afterwards, also when `save` throws.
    void withOwnTexts(const std::function<void()>& save);

private:
    struct Text {
        std::function<std::optional<QString>()> get; // nothing once the object has gone
        std::function<void(const QString&)> set;
        QString own;
        QString shown;
    };
    // Forgets the texts whose object has gone or that no longer read as
    // they were shown: the user's.
    void forgetChanged();

    std::vector<Text> texts_;
};

} // namespace media
