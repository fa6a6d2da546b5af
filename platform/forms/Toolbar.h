#pragma once
// The toolbar with its image list, with the members the windows use:
// buttons by index (from 1) or by key, each with caption, tool tip, image,
// enabled, visible and pressed state, and the ButtonClick event (raised
// guarded, under the handler name "<toolbar>_ButtonClick").
#include "forms/ListErrors.h"
#include "vb/Event.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QToolBar>

#include <cstdint>
#include <deque>
#include <vector>

class QAction;

namespace forms {

// Images by index (from 1) or by key (compared without case).
class ImageList {
public:
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds an image at the end; error 35602 for a key already in the list.
    int Add(const QString& key, const QIcon& image);
    // ListImages(i) / ListImages(key): 35600 outside 1..Count, 35601 for a missing key.
    QIcon Item(int index) const;
    QIcon Item(const QString& key) const;
    // The picture of image `index` at its own size (controls that show
    // pictures, such as the grid, take pixmaps); 35600 outside 1..Count.
    QPixmap ListImage(int index) const;
    int IndexOf(const QString& key) const; // 0 when missing
    void Clear() { images_.clear(); }

private:
    std::vector<std::pair<QString, QIcon>> images_;
};

enum ButtonStyleConstants : int32_t { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3 };
enum ValueConstants : int32_t { tbrUnpressed = 0, tbrPressed = 1 };

class Toolbar;

class ToolbarButton {
public:
    int Index() const { return index_; }
    QString Key() const { return key_; }
    QString Caption() const;
    void setCaption(const QString& text);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    bool Enabled() const;
    void setEnabled(bool on);
    bool Visible() const;
    void setVisible(bool on);
    // tbrPressed / tbrUnpressed, for check buttons.
    int32_t Value() const;
    void setValue(int32_t value);
    int32_t Style() const { return style_; }
    // The image's index in the toolbar's image list (0 for none).
    int Image() const { return image_; }
    void setImage(int index);
    QAction* action() const { return action_; }

private:
    friend class Toolbar;
    ToolbarButton(Toolbar* bar, QAction* action, int index, QString key, int32_t style)
        : bar_(bar), action_(action), index_(index), key_(std::move(key)), style_(style) {}
    Toolbar* bar_;
    QAction* action_;
    int index_;
    QString key_;
    int32_t style_;
    int image_ = 0;
};

class Toolbar : public QToolBar {
public:
    explicit Toolbar(QWidget* parent = nullptr);

    // The image list the buttons' images come from (not owned).
    void setImageList(const ImageList* images);
    const ImageList* ImageListOf() const { return images_; }

    // Adds a button at the end; image is an index in the image list (0 for
    // none). Error 35602 for a key already used (an empty key is allowed).
    ToolbarButton& addButton(const QString& key, const QString& caption = {}, int image = 0,
                             const QString& toolTip = {}, int32_t style = tbrDefault);
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    // Buttons(i) / Buttons(key): 35600 outside 1..Count, 35601 for a missing key.
    ToolbarButton& Buttons(int index);
    ToolbarButton& Buttons(const QString& key);

    // A click on a button (not on a separator).
    vb::Event<ToolbarButton&> ButtonClick;

private:
    friend class ToolbarButton;
    void applyImage(ToolbarButton& button);
    void buttonClicked(ToolbarButton& button);
    const ImageList* images_ = nullptr;
    std::deque<ToolbarButton> buttons_;
};

} // namespace forms
