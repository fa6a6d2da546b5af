/*
 * Switches a label between a picture and a centred message, keeping the designed alignment in a
 * dynamic property of the label itself. These functions leave the property set only while the
 * message shows, so it also serves as the mark that showsUnreadablePicture tests.
 */
#include "main/shell/PictureBoxes.h"

#include "main/shell/Text.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace shell {

namespace {

// The box's own alignment while it shows the word, which stands centred.
constexpr const char* kDesignedAlignment = "vkDesignedAlignment";

} // namespace

void showPicture(QLabel* box, const QPixmap& picture)
{
    const QVariant designed = box->property(kDesignedAlignment);
    if (designed.isValid()) {
        box->setAlignment(Qt::Alignment(designed.toInt()));
        // An invalid QVariant removes the dynamic property, which ends the message state.
        box->setProperty(kDesignedAlignment, QVariant());
    }
    box->setPixmap(picture);
}

void showUnreadablePicture(QLabel* box, const QString& file)
{
    // Saved only the first time: at a second unreadable file in a row the alignment is already
    // centred, and saving that would lose the designed one.
    if (!box->property(kDesignedAlignment).isValid()) box->setProperty(kDesignedAlignment, int(box->alignment()));
    box->clear();
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(true);
    box->setText(LangFormat(TranslateStr(QStringLiteral("Het beeld '%1' kon niet gelezen worden.")), {QFileInfo(file).fileName()}));
}

bool showsUnreadablePicture(const QLabel* box) { return box->property(kDesignedAlignment).isValid(); }

} // namespace shell
