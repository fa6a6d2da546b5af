#pragma once
// The texts a map document shows of itself, the captions of its legend
// boxes and the names of its layers, in the user's language. The document's
// own texts are the keys of the language file, as the program's designed
// texts are, so the demo map's "Legenda" and "Plaatsen" read "Legend" and
// "Places" in English. The document keeps its own texts for saving, and a
// text the user changed since it was shown (a layer renamed in the map
// settings) is the user's and stays as it is.
//
// The same holds for the settings the map window changes for its own use:
// which layers answer a click (only the measures' layer) and whether the
// document shows thematic data (the measures' states). Saving writes them
// as the document was read, unless the user changed them since.
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMap;

namespace media {

class DocumentTexts {
public:
    using Translate = std::function<QString(const QString&)>;

    // The texts and settings of a document just loaded, the texts shown
    // through `translate`; those of a document shown before are forgotten.
    void show(const std::shared_ptr<CMap>& map, const Translate& translate);
    // The window has set the document up to be shown: the settings as they
    // read now are the window's, not the user's.
    void settle();
    // The texts shown again in the language now chosen.
    void retranslate(const Translate& translate);
    // Runs `save` with the document's own texts and settings in place, and
    // shows the translated texts and the window's settings again
    // afterwards, also when `save` throws.
    void withDocumentAsRead(const std::function<void()>& save);

private:
    struct Value {
        std::function<std::optional<QString>()> get; // nothing once the object has gone
        std::function<void(const QString&)> set;
        QString own;
        QString shown;
    };
    // Forgets the values whose object has gone or that no longer read as
    // they were shown: the user's.
    static void forgetChanged(std::vector<Value>& values);

    std::vector<Value> texts_;
    std::vector<Value> settings_;
};

} // namespace media
