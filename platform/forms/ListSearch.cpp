#include "forms/ListSearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

namespace {

// The row the typed text selects in the box's list; -1 for none.
int entryFor(const QComboBox* box, const QString& typed)
{
    const QAbstractItemModel* model = box->model();
    if (!model || typed.isEmpty()) return -1;
    const QModelIndex root = box->rootModelIndex();
    const int column = box->modelColumn();
    const QString first = typed.left(1);
    // "ppp" where no entry begins so: the third entry beginning with "p".
    const bool repeated = typed.size() > 1 && std::all_of(typed.cbegin(), typed.cend(), [&](QChar c) {
                              return QString(c).compare(first, Qt::CaseInsensitive) == 0;
                          });
    std::vector<int> sameLetter;
    const int rows = model->rowCount(root);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column, root);
        if (!(model->flags(index) & Qt::ItemIsEnabled)) continue;
        const QString text = box->itemText(row);
        if (text.startsWith(typed, Qt::CaseInsensitive)) return row;
        if (repeated && text.startsWith(first, Qt::CaseInsensitive)) sameLetter.push_back(row);
    }
    if (sameLetter.empty()) return -1;
    return sameLetter[static_cast<size_t>(typed.size() - 1) % sameLetter.size()];
}

bool printable(const QKeyEvent* key)
{
    const QString text = key->text();
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool chord(const QKeyEvent* key)
{
    return key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The drop-down list a key typed into `w` goes to: the box itself, or its
// open list (the list's view or its popup window). `open` tells which. A
// box that takes typing counts only when `editable` says so.
QComboBox* listOf(QWidget* w, bool& open, bool editable = false)
{
    if (auto* box = qobject_cast<QComboBox*>(w)) {
        if (box->isEditable() && !editable) return nullptr;
        open = box->view() && box->view()->isVisible();
        return box;
    }
    // The popup of a combo box is a window whose parent is the box.
    if (w->window()->windowType() != Qt::Popup) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        auto* box = qobject_cast<QComboBox*>(p);
        if (!box) continue;
        QAbstractItemView* view = box->view();
        if ((box->isEditable() && !editable) || !view || !view->isVisible()) return nullptr;
        if (w != view && w != view->window() && !view->isAncestorOf(w)) return nullptr;
        open = true;
        return box;
    }
    return nullptr;
}

// A box left (but not for its own open list) or hidden with its window
// ends its search: the keys typed when the user comes back start anew.
bool endsSearch(const QEvent* event)
{
    if (event->type() == QEvent::Hide) return true;
    return event->type() == QEvent::FocusOut && static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}

class ListSearch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_.data() && !typed_.isEmpty() && endsSearch(event)) {
            typed_.clear();
            return false;
        }
        if (closesListOnly(watched, event)) return true;
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!printable(key)) return false;
        bool open = false;
        QComboBox* box = listOf(static_cast<QWidget*>(watched), open);
        // A letter with Ctrl, Alt or Meta held is no search. Alt with a
        // letter that no access key or shortcut took (one of another
        // language's menus) reaches a closed list with its letter, and Qt's
        // own search selected an entry by it: in the map window Alt+B zoomed
        // to the first project with a B. A desktop list ignores such a key.
        if (chord(key)) return box && !open;
        if (!box || box->count() == 0) return false;

        const bool underWay = box_.data() == box && !typed_.isEmpty() && inQuickSuccession(key);
        if (!open && key->key() == Qt::Key_Space && !underWay) {
            // No search under way: the space opens the list, as before.
            typed_.clear();
            box_ = nullptr;
            return false;
        }
        typed_ = underWay ? typed_ + key->text() : key->text();
        box_ = box;
        clock_.start();
        stamp_ = key->timestamp();

        const int row = entryFor(box, typed_);
        if (row < 0) return true;
        if (open) {
            QAbstractItemView* view = box->view();
            const QModelIndex index = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
            view->setCurrentIndex(index);
            view->scrollTo(index);
        } else if (row != box->currentIndex()) {
            box->setCurrentIndex(row);
            // A choice of the user, as a click in the list would be.
            emit box->activated(row);
            emit box->textActivated(box->itemText(row));
        }
        return true;
    }

private:
    // Esc with the list of a combo box open closes the list only. Qt closed
    // the list on the shortcut check that comes before the key and then
    // handed the key on to the window, whose Esc (its cancel button or
    // shortcut) closed the window as well. The check is answered here, so
    // that no shortcut of the window takes the key, and the key goes to the
    // open list, which closes on it; should the list have closed before, the
    // key goes no further. Returns whether the event is done with.
    bool closesListOnly(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Cancel)) {
            if (event->type() == QEvent::KeyPress) escaped_ = nullptr;
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            bool open = false;
            QComboBox* box = watched->isWidgetType() ? listOf(static_cast<QWidget*>(watched), open, true) : nullptr;
            if (!box || !open) return false;
            escaped_ = box;
            key->accept();
            return true;
        }
        QObject* escaped = std::exchange(escaped_, nullptr).data();
        if (!escaped) return false;
        auto* list = qobject_cast<QComboBox*>(escaped);
        return !(list && list->view() && list->view()->isVisible());
    }

    // Whether the key was typed within the search's interval of the one
    // before. The keys' own times tell when the window system has them: a
    // list whose choice makes the window work a while (the branch list
    // rebuilds the main window for each entry it selects) gets the keys the
    // user typed meanwhile late, though they were typed in quick succession.
    // Keys without a time (made by the program) go by the clock.
    bool inQuickSuccession(const QKeyEvent* key) const
    {
        const qint64 interval = QApplication::keyboardInputInterval();
        if (key->timestamp() != 0 && stamp_ != 0)
            return key->timestamp() >= stamp_ && static_cast<qint64>(key->timestamp() - stamp_) < interval;
        return clock_.isValid() && clock_.elapsed() < interval;
    }

    // The list searched. Held as an object, not as a combo box: a box is
    // still sent events while it is destroyed, when it is no longer one.
    QPointer<QObject> box_;
    QString typed_;           // what has been typed into it
    QElapsedTimer clock_;     // since the last key of the search
    quint64 stamp_ = 0;       // the window system's time of that key (0: none)
    QPointer<QObject> escaped_; // the open list an Esc is on its way to
};

} // namespace

void installListSearch()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    static QPointer<ListSearch> installed;
    if (installed && installed->parent() == app) return;
    installed = new ListSearch(app);
    app->installEventFilter(installed);
}

} // namespace forms
